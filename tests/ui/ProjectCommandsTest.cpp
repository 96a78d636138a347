// New, Open and Save of project files, from the buttons, a dropped file and a
// command-line path.

#include <QComboBox>
#include <QMimeData>
#include <QUrl>
#include <functional>

#include "WindowTestSupport.h"
#include "platform/HostileFiles.h"
#include "platform/Profile.h"

namespace kv::test {
namespace {

// What gives the project up: closing the window, New, or Open of another project.
enum class TGiveUp { Close, New, Open };

// Fixture that adds ways to give up the project and to Open or Save with a file name queued for
// the dialog.
class ProjectCommandsTest : public TWindowTest {
 protected:
  // Close goes straight to the window, while New and Open go through their buttons. Each of the
  // three reaches the window's question about unsaved changes; for Open, the caller must also
  // queue the file name.
  void GiveUp(TGiveUp Way) {
    if (Way == TGiveUp::Close)
      Form->close();
    else
      Click(Way == TGiveUp::New ? Ui().NewButton : Ui().OpenButton);
  }
  // The scripted dialogs answer strictly in queue order. Any answer for a question asked before
  // the file dialog, such as the unsaved-changes question, must be queued ahead of this call.
  void OpenFile(const std::string& Path) {
    Dialogs.Answer(Path);
    Click(Ui().OpenButton);
  }
  void SaveFile(const std::string& Path) {
    Dialogs.Answer(Path);
    Click(Ui().SaveButton);
  }
};

// The doubles are checked through a list of member pointers with EXPECT_DOUBLE_EQ, so a value that
// went through text and back within rounding still counts as the same.
void ExpectSameInput(const TKVInput& A, const TKVInput& B) {
  EXPECT_EQ(A.Project, B.Project);
  EXPECT_EQ(A.Element, B.Element);
  for (double TKVInput::*field :
       {&TKVInput::L, &TKVInput::H, &TKVInput::b, &TKVInput::a, &TKVInput::OpX, &TKVInput::OpY,
        &TKVInput::OpW, &TKVInput::OpH, &TKVInput::gkTop, &TKVInput::qkTop, &TKVInput::gkBottom,
        &TKVInput::qkBottom, &TKVInput::GammaG, &TKVInput::GammaQ, &TKVInput::AlphaCC, &TKVInput::Cover})
    EXPECT_DOUBLE_EQ(A.*field, B.*field);
  EXPECT_EQ(A.HasOpening, B.HasOpening);
  EXPECT_EQ(A.ConcreteClass, B.ConcreteClass);
}

// The panel's decimal commas are accepted. The 812,3 typed for L is written to the file as
// L=8123.0, ten times the value shown.
TEST_F(ProjectCommandsTest, SaveThenOpenReproducesTheInputAndTheMethod) {
  Type(Ui().EditProject, "Poslovna zgrada Čakovec");
  Type(Ui().EditElement, "Zid A 1");
  Type(Ui().EditL, "812,3");
  Type(Ui().EditOpX, "455");
  Type(Ui().EditGkTop, "77,25");
  Type(Ui().EditGammaQ, "1,45");
  Type(Ui().EditCover, "3,5");
  Click(Ui().CheckOpening);
  Ui().ComboClass->setCurrentIndex(4);
  Click(Ui().RadioMethod->Item(1));
  // Snapshot of the panel before saving, compared against what a later Open brings back.
  const TKVInput saved = Form->FormToInput();
  const std::string path = PathOf("zid.kvs");

  SaveFile(path);
  // Asked[0] is the save dialog. It proposes no name because the project has no file yet.
  EXPECT_EQ(Dialogs.Asked[0].Filter, "Korvan STM (*.kvs)|*.kvs");
  EXPECT_EQ(Dialogs.Asked[0].DefaultExt, "kvs");
  EXPECT_EQ(Dialogs.Asked[0].Proposed, "");
  EXPECT_EQ(Status(), "Spremljeno: " + path);
  EXPECT_EQ(Form->State().ProjectFileName, path);
  EXPECT_EQ(Form->windowTitle().toStdString(), "Korvan STM 2.0 - zidni nosač s otvorom - zid.kvs");
  EXPECT_TRUE(Form->State().InputChanged) << "saving does not calculate";
  EXPECT_NE(FileText(path).find("L=8123.0"), std::string::npos);

  Click(Ui().NewButton);
  EXPECT_EQ(Form->State().ProjectFileName, "");
  // Choosing method 0 after New changes the project, so the Open that follows asks first; that
  // question takes the queued No.
  Click(Ui().RadioMethod->Item(0));
  Dialogs.No();  // the method chosen since New is given up
  OpenFile(path);
  // The open dialog offers all files besides project files, while the save dialog offered project
  // files alone.
  EXPECT_EQ(Dialogs.Asked.back().Filter, "Korvan STM (*.kvs)|*.kvs|Sve datoteke (*.*)|*.*");
  ExpectSameInput(Form->FormToInput(), saved);
  // Opening restores the saved method and calculates right away: InputChanged is false, and the
  // model holds the file's L of 8123 with the stiffness method.
  EXPECT_EQ(Ui().RadioMethod->ItemIndex(), 1);
  EXPECT_FALSE(Form->State().InputChanged);
  EXPECT_EQ(Form->State().Results.Model().Input.L, 8123);
  EXPECT_EQ(Form->State().Results.Model().Result.Method, TMethod::Stiffness);
  EXPECT_EQ(Form->State().ProjectFileName, path);

  // The next save proposes the open project.
  Dialogs.Cancel();
  // Cancel is queued only so the save dialog has an answer; the test looks only at the name the
  // dialog proposed.
  Click(Ui().SaveButton);
  EXPECT_EQ(Dialogs.Asked.back().Proposed, path);
}

// Six rounds cover each way of giving up with each answer, each round on a fresh window with L
// changed to 650.
TEST_F(ProjectCommandsTest, UnsavedChangesAreOfferedForSavingBeforeTheyAreLost) {
  const std::string other = PathOf("drugi.kvs"), saved = PathOf("spremljen.kvs");
  WriteText(other, "[Geometrija]\nL=9000\n");
  for (const TGiveUp way : {TGiveUp::Close, TGiveUp::New, TGiveUp::Open}) {
    for (const bool save : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(way)) + (save ? " Da" : " Ne"));
      ShowForm(std::make_unique<TMainForm>(Dialogs));
      // The record still holds the dialogs of the window just replaced, so it is emptied before
      // counting.
      Dialogs.Asked.clear();
      Type(Ui().EditL, "650");
      EXPECT_TRUE(Form->State().ProjectChanged);

      // "Odustani", and "Da" with the save dialog cancelled, keep everything as it was.
      Dialogs.CancelQuestion();
      // Cancel is the first answer, so exactly one dialog, the three-button question, must have
      // been asked before the way of giving up was dropped.
      GiveUp(way);
      ASSERT_EQ(Dialogs.Asked.size(), 1u);
      EXPECT_EQ(Dialogs.Asked[0].Kind, TAskedKind::QuestionWithCancel);
      EXPECT_EQ(Dialogs.Asked[0].Text, "Projekt je promijenjen. Spremiti promjene?");
      EXPECT_EQ(Dialogs.Asked[0].Caption, "Korvan STM");
      // Yes followed by a cancelled save dialog gives up nothing either. The window stays, L still
      // shows 650, and the model keeps the calculated default of 7000, since typing does not
      // calculate.
      Dialogs.Yes();
      Dialogs.Cancel();
      GiveUp(way);
      EXPECT_EQ(Dialogs.Asked.back().Kind, TAskedKind::Save);
      EXPECT_TRUE(Form->isVisible());
      EXPECT_EQ(Ui().EditL->text().toStdString(), "650");
      EXPECT_EQ(Form->State().Results.Model().Input.L, 7000);

      // "Ne" gives the changes up; "Da" saves them first.
      if (save) {
        Dialogs.Yes();
        Dialogs.Answer(saved);
      } else {
        Dialogs.No();
      }
      // For Open, the file name is queued after the answers to the question and the save dialog,
      // because the open dialog comes last.
      if (way == TGiveUp::Open) Dialogs.Answer(other);
      GiveUp(way);
      // The file to save into is only written after Yes, and it holds the typed 650 as 6500.0.
      EXPECT_EQ(std::filesystem::exists(saved), save);
      if (save) {
        EXPECT_NE(FileText(saved).find("L=6500.0"), std::string::npos);
      }
      if (way == TGiveUp::Close) {
        EXPECT_FALSE(Form->isVisible());
      } else {
        // New shows the default 700; Open shows the other file's 9000 as 900.
        EXPECT_EQ(Ui().EditL->text().toStdString(), way == TGiveUp::New ? "700" : "900");
        EXPECT_FALSE(Form->State().ProjectChanged);
      }
      // Removing the saved file keeps the next round's exists check honest.
      std::filesystem::remove(saved);
    }
  }
}

// The project counts as changed when its values differ from the saved ones, not after any
// keystroke. Taking an edit back, even as the different text 700,0 for 700, leaves it unchanged
// again.
TEST_F(ProjectCommandsTest, AnyEditChangesTheProjectAndAnEditTakenBackDoesNot) {
  struct TEdit {
    const char* Name;
    std::function<void()> Make, TakeBack;
  };
  const TEdit edits[] = {
      {"length", [&] { Type(Ui().EditL, "650"); }, [&] { Type(Ui().EditL, "700,0"); }},
      {"element", [&] { Type(Ui().EditElement, "ZN-2"); },
       [&] { Type(Ui().EditElement, "Zidni nosač ZN-1"); }},
      {"opening", [&] { Click(Ui().CheckOpening); }, [&] { Click(Ui().CheckOpening); }},
      {"class", [&] { Ui().ComboClass->setCurrentIndex(4); }, [&] { Ui().ComboClass->setCurrentIndex(2); }},
      {"method", [&] { Click(Ui().RadioMethod->Item(2)); }, [&] { Click(Ui().RadioMethod->Item(0)); }},
  };
  // Each edit is taken back before the next is made, so every edit starts from the unchanged
  // defaults.
  for (const TEdit& edit : edits) {
    edit.Make();
    EXPECT_TRUE(Form->State().ProjectChanged) << edit.Name;
    edit.TakeBack();
    EXPECT_FALSE(Form->State().ProjectChanged) << edit.Name;
  }
  // With nothing changed, New asks no question.
  Click(Ui().NewButton);
  EXPECT_TRUE(Dialogs.Asked.empty());

  // A click-edit is an edit; saving, and opening, make the project unchanged again.
  Dialogs.Answer("120");
  Press(*Ui().GeometryBox, Qt::LeftButton, PointOn(*Ui().GeometryBox, kDimOpeningWidth));
  EXPECT_TRUE(Form->State().ProjectChanged);
  const std::string path = PathOf("zid.kvs");
  SaveFile(path);
  EXPECT_FALSE(Form->State().ProjectChanged);
  // The panel rounds 700,05 cm to 700,1: the project opened is the one shown.
  WriteText(path, "[Geometrija]\nL=7000,5\n");
  // Opening a file whose L the panel must round still leaves the project unchanged. New then asks
  // nothing, which holds only because the stored project is the rounded value shown.
  OpenFile(path);
  EXPECT_EQ(Ui().EditL->text().toStdString(), "700,1");
  EXPECT_FALSE(Form->State().ProjectChanged);
  Dialogs.Asked.clear();
  Click(Ui().NewButton);
  EXPECT_TRUE(Dialogs.Asked.empty());
}

// Each case opens a file that sets only some values, checks one edit, the concrete class and the
// method, and expects the defaults wherever the file is silent: class 2 and method 0.
TEST_F(ProjectCommandsTest, OpenShowsWhatTheFileHoldsOverTheDefaults) {
  struct TCase {
    const char* Content;
    QLineEdit* TMainFormControls::*Edit;
    const char* Shown;
    int ClassIndex;
    int Method;
  };
  const TCase cases[] = {
      {"[Geometrija]\nL=12000\n", &TMainFormControls::EditL, "1200", 2, 0},
      {"[Geometrija]\r\nL=7000,5\r\n", &TMainFormControls::EditL, "700,1", 2, 0},
      {"[Opterecenje]\ngk_gore=80\nqk_gore=45,5\n", &TMainFormControls::EditQkTop, "45,50", 2, 0},
      {"[Materijal]\nBeton=6\n[Metoda]\nSTM=1\n", &TMainFormControls::EditH, "300", 6, 1},
      {"[Metoda]\nSTM=2\n", &TMainFormControls::EditCover, "3", 2, 2},
  };
  for (const TCase& c : cases) {
    const std::string path = PathOf("case.kvs");
    WriteText(path, c.Content);
    OpenFile(path);
    // Ui().*c.Edit picks the case's edit through the member pointer.
    EXPECT_EQ((Ui().*c.Edit)->text().toStdString(), c.Shown) << c.Content;
    EXPECT_EQ(Ui().ComboClass->currentIndex(), c.ClassIndex) << c.Content;
    EXPECT_EQ(Ui().RadioMethod->ItemIndex(), c.Method) << c.Content;
    // Every successful Open calculates, so results exist and their material is the class the combo
    // shows.
    ASSERT_TRUE(Form->State().Results.HasResults()) << c.Content;
    EXPECT_EQ(Form->State().Results.Model().Material.Name, ConcreteClassNames[c.ClassIndex]);
    EXPECT_TRUE(Dialogs.Boxes(TAskedKind::Error).empty()) << c.Content;
  }
}

TEST_F(ProjectCommandsTest, AFileThatIsNoProjectLeavesTheWindowAsItWas) {
  const std::string good = PathOf("dobar.kvs");
  // A good file is opened first so the window has a file name, L=900 and a title. The element edit
  // then makes every later Open ask about unsaved changes.
  WriteText(good, "[Geometrija]\nL=9000\n");
  OpenFile(good);
  Type(Ui().EditElement, "ZN-7");
  std::filesystem::create_directory(PathOf("mapa.kvs"));
  // A byte-order mark followed by UTF-16 text; the explicit length of 6 keeps the embedded zero
  // bytes that a C string would cut off.
  WriteText(PathOf("utf16.kvs"), std::string("\xff\xfe[\0G\0", 6));
  WriteText(PathOf("tekst.kvs"), "ovo nije projekt\n");
  // Neither a pipe nor a device keeps the window waiting, nor a huge file its memory.
  const test::TWaitingPipe pipe(PathOf("cijev.kvs"), "[Geometrija]\nL=6000\n");
  // One byte over the size limit for a project file.
  WriteText(PathOf("velik.kvs"), test::PaddedProject(kMaxProfileFileBytes + 1));
  WriteText(PathOf("broj.kvs"), "[Geometrija]\nL=6000\nH=NaN\n");
  // Values the file holds but the project cannot take: a class or a method it has
  // none of, loads the count leaves out.
  WriteText(PathOf("beton.kvs"), "[Geometrija]\nL=6000\n[Materijal]\nBeton=7\n");
  WriteText(PathOf("metoda.kvs"), "[Geometrija]\nL=6000\n[Metoda]\nSTM=7\n");
  WriteText(PathOf("sile.kvs"), "[Geometrija]\nL=6000\n[Sile]\nx1=2000\nc1=400\nx2=4000\nc2=400\n");

  const struct {
    std::string Path;
    std::string Error;  // empty: only that there is one
  } files[] = {
      {PathOf("nema.kvs"), ""},
      {PathOf("mapa.kvs"), ""},
      {PathOf("utf16.kvs"), ""},
      {PathOf("tekst.kvs"), ""},
      {PathOf("cijev.kvs"), ""},
      {PathOf("velik.kvs"), ""},
      {"/dev/zero", ""},
      {PathOf("broj.kvs"), "Neispravan broj u projektu: [Geometrija] H=NaN"},
      {PathOf("beton.kvs"), "[Materijal] Beton=7: razred mora biti 0 - 6."},
      {PathOf("metoda.kvs"), "[Metoda] STM=7: metoda mora biti 0 - 2."},
      {PathOf("sile.kvs"), "[Sile] Broj nedostaje, a zadane su sile 1 - 2."},
  };
  // Each bad file must give exactly one error box and leave the window as it was: element, L, file
  // name, title, and the unsaved edit still marked in InputChanged.
  for (const auto& [path, message] : files) {
    // Cleared each round so Boxes counts only this Open's errors.
    Dialogs.Asked.clear();
    Dialogs.No();  // the changed element is given up for the file
    OpenFile(path);
    ASSERT_EQ(Dialogs.Boxes(TAskedKind::Error).size(), 1u) << path;
    if (!message.empty()) {
      EXPECT_EQ(Dialogs.Boxes(TAskedKind::Error)[0], message);
    }
    EXPECT_EQ(Ui().EditElement->text().toStdString(), "ZN-7");
    EXPECT_EQ(Ui().EditL->text().toStdString(), "900");
    EXPECT_EQ(Form->State().ProjectFileName, good);
    EXPECT_TRUE(Form->State().InputChanged);
    EXPECT_EQ(Form->windowTitle().toStdString(), "Korvan STM 2.0 - zidni nosač s otvorom - dobar.kvs");
  }
}

// The first save writes the defaults to zid.kvs and L is then changed. Saving onto a folder, and
// under the file as if it were a folder, must each give an error box. The old file's bytes, the
// window's file name and its title stay, and the status still asks for a calculation.
TEST_F(ProjectCommandsTest, AFailedSaveKeepsTheOldFileAndSaysWhy) {
  const std::string path = PathOf("zid.kvs");
  SaveFile(path);
  const std::string before = FileText(path);
  Type(Ui().EditL, "650");
  // A folder where the file should be cannot be replaced.
  std::filesystem::create_directory(PathOf("mapa.kvs"));
  SaveFile(PathOf("mapa.kvs"));
  SaveFile(PathOf("zid.kvs/ispod.kvs"));
  EXPECT_EQ(Dialogs.Boxes(TAskedKind::Error).size(), 2u);
  EXPECT_EQ(FileText(path), before);
  EXPECT_EQ(Form->State().ProjectFileName, path);
  EXPECT_EQ(Form->windowTitle().toStdString(), "Korvan STM 2.0 - zidni nosač s otvorom - zid.kvs");
  EXPECT_EQ(Status(), "Ulazni podaci su promijenjeni - pokrenite PRORAČUN.");
}

// New puts back the default L and calculates it: InputChanged is false and the model holds 7000.
// It drops the file name, so the next save proposes none. It keeps the method, and the title still
// names the last file.
TEST_F(ProjectCommandsTest, NewRestoresTheDefaultsAndForgetsTheFile) {
  const std::string path = PathOf("zid.kvs");
  WriteText(path, "[Geometrija]\nL=9000\n[Metoda]\nSTM=1\n");
  OpenFile(path);
  Click(Ui().NewButton);
  EXPECT_EQ(Ui().EditL->text().toStdString(), "700");
  EXPECT_EQ(Form->State().ProjectFileName, "");
  EXPECT_EQ(Ui().RadioMethod->ItemIndex(), 1) << "New keeps the method";
  EXPECT_EQ(Form->windowTitle().toStdString(), "Korvan STM 2.0 - zidni nosač s otvorom - zid.kvs");
  EXPECT_FALSE(Form->State().InputChanged);
  EXPECT_EQ(Form->State().Results.Model().Input.L, 7000);
  Dialogs.Cancel();
  Click(Ui().SaveButton);
  EXPECT_EQ(Dialogs.Asked.back().Proposed, "");
}

// Cancelling both dialogs leaves the same model object in place, so nothing was opened or
// calculated. The status and the file name stay as well.
TEST_F(ProjectCommandsTest, CancellingADialogChangesNothing) {
  const TTrussModel* model = &Form->State().Results.Model();
  const std::string status = Status();
  Dialogs.Cancel();
  Click(Ui().OpenButton);
  Dialogs.Cancel();
  Click(Ui().SaveButton);
  EXPECT_EQ(&Form->State().Results.Model(), model);
  EXPECT_EQ(Status(), status);
  EXPECT_EQ(Form->State().ProjectFileName, "");
}

TEST_F(ProjectCommandsTest, ADroppedProjectFileIsOpened) {
  const std::string path = PathOf("spusteni.KVS");
  WriteText(path, "[Geometrija]\nH=3500\n");
  // Sends a DragEnter or a Drop at the window's centre carrying one local file URL and reports
  // whether the window accepted it.
  const auto drop = [&](const std::string& Path, QEvent::Type Type) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path))});
    const QPointF centre(Form->width() / 2.0, Form->height() / 2.0);
    if (Type == QEvent::DragEnter) {
      QDragEnterEvent event(centre.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(Form.get(), &event);
      return event.isAccepted();
    }
    QDropEvent event(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form.get(), &event);
    return event.isAccepted();
  };
  // A file that is no project is refused as it enters. The .KVS file is accepted although its
  // extension is upper case.
  EXPECT_FALSE(drop(PathOf("slika.png"), QEvent::DragEnter));
  EXPECT_TRUE(drop(path, QEvent::DragEnter));
  EXPECT_TRUE(drop(path, QEvent::Drop));
  // The drop opens the file: H=3500 shows as 350 and is calculated, and the dropped path becomes
  // the project's file.
  EXPECT_EQ(Ui().EditH->text().toStdString(), "350");
  EXPECT_EQ(Form->State().Results.Model().Input.H, 3500);
  EXPECT_EQ(Form->State().ProjectFileName, path);
}

}  // namespace
}  // namespace kv::test
