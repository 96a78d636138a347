// The main window's panel, its events and the calculation run.

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <new>

#include "WindowTestSupport.h"

namespace kv::test {
namespace {

using MainFormTest = TWindowTest;

// Each row pairs a pointer to one edit of TMainFormControls with the text it should show, so one
// loop can check every field through Ui().*c.Edit.
struct TEditCase {
  QLineEdit* TMainFormControls::*Edit;
  const char* Text;
};

// The window has already run a calculation by the time the fixture hands it over: results exist,
// InputChanged is false and no dialog was asked.
TEST_F(MainFormTest, StartUpShowsTheDefaultsCalculated) {
  const TEditCase shown[] = {{&TMainFormControls::EditL, "700"},
                             {&TMainFormControls::EditH, "300"},
                             {&TMainFormControls::EditB, "25"},
                             {&TMainFormControls::EditA, "40"},
                             {&TMainFormControls::EditOpX, "430"},
                             {&TMainFormControls::EditOpY, "90"},
                             {&TMainFormControls::EditOpW, "100"},
                             {&TMainFormControls::EditOpH, "120"},
                             {&TMainFormControls::EditGkTop, "80,00"},
                             {&TMainFormControls::EditQkTop, "40,00"},
                             {&TMainFormControls::EditGkBottom, "15,00"},
                             {&TMainFormControls::EditQkBottom, "10,00"},
                             {&TMainFormControls::EditGammaG, "1,35"},
                             {&TMainFormControls::EditGammaQ, "1,50"},
                             {&TMainFormControls::EditCover, "3"},
                             {&TMainFormControls::EditAlphaCC, "1,00"},
                             {&TMainFormControls::EditElement, "Zidni nosač ZN-1"},
                             {&TMainFormControls::EditProject, "Stambeno-poslovna građevina"}};
  // The length fields show whole numbers, while loads and factors show two decimals with a comma.
  for (const TEditCase& c : shown)
    EXPECT_EQ((Ui().*c.Edit)->text().toStdString(), c.Text);
  EXPECT_EQ(Ui().ComboClass->currentText().toStdString(), "C30/37");
  EXPECT_TRUE(Ui().CheckOpening->isChecked());
  EXPECT_EQ(Ui().RadioMethod->ItemIndex(), 0);
  EXPECT_EQ(Form->windowTitle().toStdString(), "Korvan STM 2.0 - zidni nosač s otvorom");
  EXPECT_EQ(Ui().Pages->currentIndex(), 0);

  EXPECT_TRUE(Form->State().Results.HasResults());
  EXPECT_FALSE(Form->State().InputChanged);
  // rfind(prefix, 0) == 0 checks only that the status starts with the prefix, so whatever the
  // parentheses hold is not compared.
  EXPECT_EQ(Status().rfind("Proračun završen (", 0), 0u) << Status();
  EXPECT_FALSE(Ui().MemoResults->toPlainText().isEmpty());
  EXPECT_TRUE(Dialogs.Asked.empty());
}

// For each edit, the calculation runs first so that InputChanged starts out false, which the
// ASSERT enforces. The edit is then retyped with its own text, so even typing the same value
// counts as a change.
TEST_F(MainFormTest, TypingInAnyFieldMarksTheInputChanged) {
  for (QLineEdit* edit : {Ui().EditProject, Ui().EditL, Ui().EditOpW, Ui().EditGkBottom, Ui().EditGammaQ,
                          Ui().EditCover, Ui().EditAlphaCC}) {
    Click(Ui().CalculateButton);
    ASSERT_FALSE(Form->State().InputChanged);
    Type(edit, edit->text().toStdString());
    EXPECT_TRUE(Form->State().InputChanged) << edit->text().toStdString();
    EXPECT_EQ(Status(), "Ulazni podaci su promijenjeni - pokrenite PRORAČUN.");
  }
  Click(Ui().CalculateButton);
  // A change of class made in code also marks the input changed, even though no key or mouse event
  // is involved.
  Ui().ComboClass->setCurrentIndex(4);
  EXPECT_TRUE(Form->State().InputChanged);
}

// The results on the pages belong to one method: choosing another is an input change.
TEST_F(MainFormTest, ChoosingAnotherMethodIsAnInputChange) {
  // Item 1 is the stiffness method. Until the next calculation, the stored results still carry the
  // method of the previous run, which is optimisation at start-up.
  Click(Ui().RadioMethod->Item(1));
  EXPECT_EQ(Ui().RadioMethod->ItemIndex(), 1);
  EXPECT_TRUE(Form->State().InputChanged);
  EXPECT_EQ(Status(), "Ulazni podaci su promijenjeni - pokrenite PRORAČUN.");
  EXPECT_EQ(Form->State().Results.Model().Result.Method, TMethod::Optimisation);
  Click(Ui().CalculateButton);
  EXPECT_FALSE(Form->State().InputChanged);
  EXPECT_EQ(Form->State().Results.Model().Result.Method, TMethod::Stiffness);

  // The third choice: the stiffness iteration until it settles.
  EXPECT_EQ(Ui().RadioMethod->Item(2)->text().toStdString(), "Metoda pomaka do konvergencije");
  // Choosing the third method works like the second: it marks the input changed, and the results
  // take the new method only after CALCULATE.
  Click(Ui().RadioMethod->Item(2));
  EXPECT_EQ(Ui().RadioMethod->ItemIndex(), 2);
  EXPECT_TRUE(Form->State().InputChanged);
  EXPECT_EQ(Status(), "Ulazni podaci su promijenjeni - pokrenite PRORAČUN.");
  Click(Ui().CalculateButton);
  EXPECT_EQ(Form->State().Results.Model().Result.Method, TMethod::StiffnessConverged);
}

// Unticking disables the four opening edits but keeps their text, and FormToInput still reads
// them. The width "100" is read as 1000, so length fields are read at ten times the shown number.
TEST_F(MainFormTest, UntickingTheOpeningDisablesItsEditsAndKeepsTheirValues) {
  Click(Ui().CheckOpening);
  EXPECT_FALSE(Ui().CheckOpening->isChecked());
  EXPECT_TRUE(Form->State().InputChanged);
  EXPECT_EQ(Status(), "Ulazni podaci su promijenjeni - pokrenite PRORAČUN.");
  for (QLineEdit* edit : {Ui().EditOpX, Ui().EditOpY, Ui().EditOpW, Ui().EditOpH})
    EXPECT_FALSE(edit->isEnabled());
  EXPECT_EQ(Ui().EditOpW->text().toStdString(), "100");
  EXPECT_FALSE(Form->FormToInput().HasOpening);
  EXPECT_EQ(Form->FormToInput().OpW, 1000);

  Click(Ui().CheckOpening);
  EXPECT_TRUE(Ui().EditOpX->isEnabled());
}

// A field that holds no number is never read as some default: the calculation, a
// click-edit and saving stop, name the field by its label, and put the focus on it.
TEST_F(MainFormTest, AnUnreadableNumberStopsTheCalculationAndNamesItsField) {
  // Each case gives the edit, the bad text to type, the label the message must name, and the
  // TKVInput member that has to read as NaN.
  struct TCase {
    QLineEdit* TMainFormControls::*Edit;
    const char* Typed;
    const char* Label;
    double TKVInput::*Field;
  };
  const TCase cases[] = {
      {&TMainFormControls::EditB, "abc", "Debljina b", &TKVInput::b},
      {&TMainFormControls::EditL, "7000,5x", "Ukupna duljina L", &TKVInput::L},
      {&TMainFormControls::EditH, "", "Visina H", &TKVInput::H},
      {&TMainFormControls::EditCover, "3 cm", "Zaštitni sloj c", &TKVInput::Cover},
      {&TMainFormControls::EditQkBottom, "1,2,3", "q,k donji rub (obješeno)", &TKVInput::qkBottom},
      {&TMainFormControls::EditGammaG, "?", "Faktor gama,G", &TKVInput::GammaG},
      {&TMainFormControls::EditAlphaCC, "-", "Koeficijent alfa,cc", &TKVInput::AlphaCC},
  };
  for (const TCase& c : cases) {
    QLineEdit* edit = Ui().*c.Edit;
    const std::string good = edit->text().toStdString();
    // The label is wrapped in the Croatian quotes „…“, and the bad text follows unchanged.
    const std::string error = std::string("Neispravan broj u polju „") + c.Label + "“: " + c.Typed;
    Dialogs.Asked.clear();
    Type(edit, c.Typed);
    // The focus is moved away first, so the check on focusWidget shows that the window itself
    // moves the focus back to the bad field.
    Ui().EditElement->setFocus();
    Click(Ui().CalculateButton);
    // Exactly one error box is asked, and its text is the calculation's prefix followed by the
    // field message.
    EXPECT_EQ(Dialogs.Boxes(TAskedKind::Error), std::vector<std::string>{"Proračun nije moguć:\n" + error});
    EXPECT_EQ(Form->focusWidget(), edit) << c.Label;
    EXPECT_EQ(Status(), "Greška u ulaznim podacima.");
    // A failed calculation also clears the earlier results, the reinforcement drawing and the
    // results memo.
    EXPECT_FALSE(Form->State().Results.HasResults());
    EXPECT_EQ(Ui().ReinforcementBox->Drawing(), nullptr);
    EXPECT_TRUE(Ui().MemoResults->toPlainText().isEmpty());
    // An unreadable field gives NaN rather than any number, which is what stops the later steps.
    EXPECT_TRUE(std::isnan(Form->FormToInput().*c.Field)) << "read as a number";

    // Saving has no value to write either.
    Dialogs.Asked.clear();
    Click(Ui().SaveButton);
    EXPECT_EQ(Dialogs.Boxes(TAskedKind::Error),
              std::vector<std::string>{"Projekt nije spremljen:\n" + error});
    // Saving stops before it asks for a path, so no Save dialog appears.
    EXPECT_TRUE(Dialogs.Boxes(TAskedKind::Save).empty());

    // The good text is put back and the calculation rerun, so the next case starts with results;
    // the ASSERT stops the loop if that recovery fails.
    Type(edit, good);
    Click(Ui().CalculateButton);
    ASSERT_TRUE(Form->State().Results.HasResults()) << c.Label;
  }

  // An opening field takes no focus while the opening is unticked: its check box does.
  Dialogs.Asked.clear();
  // The opening field is typed wrong and then the opening is unticked. The disabled field is still
  // read and rejected, and the focus goes to the check box because the edit cannot take it.
  Type(Ui().EditOpY, "x");
  Click(Ui().CheckOpening);
  Click(Ui().CalculateButton);
  EXPECT_EQ(
      Dialogs.Boxes(TAskedKind::Error),
      std::vector<std::string>{"Proračun nije moguć:\nNeispravan broj u polju „y donjeg ruba otvora“: x"});
  EXPECT_EQ(Form->focusWidget(), Ui().CheckOpening);
}

// Either a comma or a dot is accepted, with blanks around the number. Length fields are scaled by
// ten: "12,5" gives 125 and " 95.5 " gives 955. Loads and factors keep their value: "77,25" gives
// 77.25.
TEST_F(MainFormTest, EitherDecimalMarkAndBlanksAroundANumberAreRead) {
  struct TCase {
    QLineEdit* TMainFormControls::*Edit;
    const char* Typed;
    double TKVInput::*Field;
    double Read;
  };
  const TCase cases[] = {
      {&TMainFormControls::EditB, "12,5", &TKVInput::b, 125},
      {&TMainFormControls::EditOpY, " 95.5 ", &TKVInput::OpY, 955},
      {&TMainFormControls::EditGkTop, "77,25", &TKVInput::gkTop, 77.25},
      {&TMainFormControls::EditGammaQ, " 1.45", &TKVInput::GammaQ, 1.45},
  };
  for (const TCase& c : cases)
    Type(Ui().*c.Edit, c.Typed);
  Click(Ui().CalculateButton);
  ASSERT_TRUE(Form->State().Results.HasResults());
  EXPECT_TRUE(Dialogs.Asked.empty());
  for (const TCase& c : cases) {
    // The value is checked both in a fresh FormToInput and in the input stored with the model the
    // calculation used.
    EXPECT_DOUBLE_EQ(Form->FormToInput().*c.Field, c.Read) << '"' << c.Typed << '"';
    EXPECT_DOUBLE_EQ(Form->State().Results.Model().Input.*c.Field, c.Read) << '"' << c.Typed << '"';
  }
}

TEST_F(MainFormTest, AnInvalidLengthLeavesTheWindowWithoutResults) {
  // "50" lies below the range the message names, so the calculation rejects it after every field
  // has been read.
  Type(Ui().EditL, "50");
  Click(Ui().CalculateButton);
  ASSERT_EQ(Dialogs.Boxes(TAskedKind::Error),
            std::vector<std::string>{"Proračun nije moguć:\nDuljina nosača mora biti 100 - 4000 cm."});
  EXPECT_EQ(Dialogs.Asked[0].Caption, "Korvan STM");
  EXPECT_EQ(Status(), "Greška u ulaznim podacima.");
  EXPECT_FALSE(Form->State().Results.HasResults());
  // The geometry drawing is dropped as well, not only the design results.
  EXPECT_FALSE(Form->State().Results.GeometryDrawing);
  EXPECT_TRUE(Form->State().InputChanged);
  EXPECT_TRUE(Ui().MemoResults->toPlainText().isEmpty());
  // The pages show only the grey no-results text on white (its smoothed edges may
  // carry a faint tint).
  constexpr int kTint = 60;
  for (TDrawingBox* box : {Ui().GeometryBox, Ui().StmBox, Ui().ReinforcementBox}) {
    EXPECT_EQ(box->Drawing(), nullptr);
    // grab() renders the box as it is shown, so the check sees real pixels rather than the drawing
    // object.
    const QImage page = box->grab().toImage();
    int ink = 0, coloured = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QColor c = page.pixelColor(x, y);
        const int spread =
            std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
        if (spread > kTint) ++coloured;
        if (c != QColor(Qt::white)) ++ink;
      }
    // No coloured pixel may appear, yet some non-white ink must, which shows the grey text was
    // actually drawn.
    EXPECT_EQ(coloured, 0);
    EXPECT_GT(ink, 0);
  }
}

// A command that meets a system error or runs out of memory says so in Croatian, as
// every other message of the window.
TEST_F(MainFormTest, ACommandsSystemErrorIsShownInCroatian) {
  // Each command throws. RunCommand is expected to catch the exception and show one error box per
  // command, in the same order as the commands.
  const std::function<void()> commands[] = {
      [] { throw std::bad_alloc(); },
      [] {
        throw std::filesystem::filesystem_error("x", std::make_error_code(std::errc::no_space_on_device));
      },
  };
  // bad_alloc must map to "nema dovoljno memorije" and the no-space filesystem_error to "disk je
  // pun", whatever the English what() text says.
  for (const auto& command : commands)
    Form->RunCommand(command);
  EXPECT_EQ(Dialogs.Boxes(TAskedKind::Error),
            (std::vector<std::string>{"nema dovoljno memorije", "disk je pun"}));
}

TEST_F(MainFormTest, ShortcutsAreShownInTheTooltipsAndWork) {
  struct TCase {
    QAction* TMainFormControls::*Action;
    QPushButton* TMainFormControls::*Button;
    const char* Keys;
  };
  const TCase cases[] = {{&TMainFormControls::NewAction, &TMainFormControls::NewButton, "Ctrl+N"},
                         {&TMainFormControls::OpenAction, &TMainFormControls::OpenButton, "Ctrl+O"},
                         {&TMainFormControls::SaveAction, &TMainFormControls::SaveButton, "Ctrl+S"},
                         {&TMainFormControls::CalculateAction, &TMainFormControls::CalculateButton, "F9"}};
  // For each command, the action carries the shortcut and is added to the window so the key works
  // wherever the focus is. Its tooltip contains "(keys)", and the button copies the action's
  // tooltip and text.
  for (const TCase& c : cases) {
    QAction* action = Ui().*c.Action;
    QPushButton* button = Ui().*c.Button;
    EXPECT_EQ(action->shortcut().toString().toStdString(), c.Keys);
    EXPECT_TRUE(Form->actions().contains(action)) << "the window holds the shortcut";
    EXPECT_NE(action->toolTip().toStdString().find(std::string("(") + c.Keys + ")"), std::string::npos);
    EXPECT_EQ(button->toolTip(), action->toolTip());
    EXPECT_EQ(button->text(), action->text());
  }
  // The commands without a shortcut have no tooltip.
  for (QPushButton* button : {Ui().ReportButton, Ui().DxfButton, Ui().IfcButton})
    EXPECT_TRUE(button->toolTip().isEmpty()) << button->text().toStdString();

  // Key shortcuts reach the window only while it is active, so the test waits for activation
  // before pressing keys.
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  // A shortcut and a click on the button trigger the same action.
  QSignalSpy calculations(Ui().CalculateAction, &QAction::triggered);
  Type(Ui().EditL, "720");
  // F9 goes to the window, not to the focused edit. qWaitFor polls until the calculation has
  // cleared InputChanged; "720" is then stored as 7200.
  QTest::keyClick(Form.get(), Qt::Key_F9);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Form->State().InputChanged; }));
  EXPECT_EQ(Form->State().Results.Model().Input.L, 7200);
  Type(Ui().EditL, "730");
  Click(Ui().CalculateButton);
  EXPECT_EQ(Form->State().Results.Model().Input.L, 7300);
  // One spy counts both the key and the click, which shows both go through the same QAction.
  EXPECT_EQ(calculations.count(), 2);
  // The next file dialog is answered with Cancel, so Ctrl+S has to ask exactly one Save dialog.
  Dialogs.Cancel();
  QTest::keyClick(Form.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Dialogs.Asked.empty(); }));
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_EQ(Dialogs.Asked[0].Kind, TAskedKind::Save);
}

// Scrolling the panel over the concrete class leaves the class alone; with the focus
// the wheel chooses the class.
TEST_F(MainFormTest, TheWheelChangesTheClassOnlyWithTheFocus) {
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  Ui().EditL->setFocus();
  QScrollBar* scroll = Ui().InputPanel->verticalScrollBar();
  // If the panel could not scroll at this size, the first wheel turn would prove nothing about
  // scrolling.
  ASSERT_GT(scroll->maximum(), 0) << "the panel does not scroll at this size";
  QComboBox* list = Ui().ComboClass;
  // A wheel delta of -120 is one notch toward the user, aimed at the middle of the combo box.
  const auto turnDown = [&] { TurnWheel(*list, list->rect().center(), -120); };
  turnDown();
  // Without the focus, the index stays at 2, where the default C30/37 sits, the panel scrolls
  // instead, and no input change is marked.
  EXPECT_EQ(list->currentIndex(), 2);
  EXPECT_FALSE(list->hasFocus());
  EXPECT_GT(scroll->value(), 0) << "the panel did not scroll";
  EXPECT_FALSE(Form->State().InputChanged);

  list->setFocus();
  turnDown();
  // With the focus, the same notch moves the combo to the next class and marks the input changed.
  EXPECT_EQ(list->currentIndex(), 3);
  EXPECT_TRUE(Form->State().InputChanged);
}

// The window opens at its own size where that fits the screen's free area, and never
// larger than the area.
TEST(WindowOpening, FitsTheScreensFreeArea) {
  // The frame is 8 on the left, right and bottom and 32 on top. Example: in a 1920x1080 area, a
  // 1280x820 client is centred at x=(1920-1280)/2=320 and y=(1080-820-40)/2+32=142. In a 1366x768
  // area the height is cut to 768-40=728, with y=32.
  const QMargins frame(8, 32, 8, 8);
  struct TCase {
    QRect Available;
    QRect Expected;
  } const cases[] = {
      {{0, 0, 1920, 1080}, {320, 142, 1280, 820}},
      {{0, 0, 1600, 1000}, {160, 102, 1280, 820}},
      {{0, 0, 1366, 768}, {43, 32, 1280, 728}},
      {{0, 0, 800, 600}, {8, 32, 784, 560}},
      {{100, 24, 1366, 744}, {143, 56, 1280, 704}},  // a panel above and one on the left
      {{0, 0, 640, 480}, {8, 32, kWindowMinimumWidth, kWindowMinimumHeight}},
  };
  // The expected rectangle is the client area, so the frame sits outside it; with an area at
  // (100,24), every offset shifts by that origin.
  for (const TCase& c : cases)
    EXPECT_EQ(OpeningGeometry(c.Available, frame), c.Expected)
        << c.Available.width() << "x" << c.Available.height();
}

// Down to the smallest size every command button is whole inside the window, clear of
// the others and of the logo, and the panel scrolls.
TEST_F(MainFormTest, EveryCommandStaysInViewDownToTheSmallestSize) {
  const QRect screen = Form->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(Form->geometry())) << "the window opened larger than the screen";
  // Three sizes are tried: the preferred size, a middle size, and the window's minimum.
  for (const QSize size : {QSize(1280, 820), QSize(1000, 700), Form->minimumSize()}) {
    Form->resize(size);
    QCoreApplication::processEvents();
    // The ASSERT makes sure the resize really took effect before any positions are compared.
    ASSERT_EQ(Form->size(), size);
    std::vector<QRect> taken;  // the logo, when shown, and the buttons placed so far
    // Visible children that are not push buttons, such as the logo, are taken as occupied space
    // first.
    for (QWidget* child : Ui().NewButton->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child->isVisible() && !qobject_cast<QPushButton*>(child)) taken.push_back(child->geometry());
    for (QPushButton* button : {Ui().NewButton, Ui().OpenButton, Ui().SaveButton, Ui().CalculateButton,
                                Ui().ReportButton, Ui().DxfButton, Ui().IfcButton}) {
      // mapTo gives the button's place in window coordinates for the containment check. The
      // overlap check uses geometry(), because all the buttons share one parent.
      const QRect place(button->mapTo(Form.get(), QPoint()), button->size());
      EXPECT_TRUE(Form->rect().contains(place)) << button->text().toStdString() << " at " << size.width();
      for (const QRect& other : taken)
        EXPECT_FALSE(other.intersects(button->geometry())) << button->text().toStdString();
      taken.push_back(button->geometry());
    }
  }
  EXPECT_GT(Ui().InputPanel->verticalScrollBar()->maximum(), 0);
}

// A long status is cut to the bar with the whole text as its tooltip; the warnings stay
// readable in full in their list under the pages while the pointer hovers a dimension.
TEST_F(MainFormTest, WarningsAreShownInFullAndTheStatusIsCutToTheBar) {
  // The default beam produces no warnings, so the list starts hidden.
  EXPECT_TRUE(Ui().WarningList->isHidden()) << "the default beam has no warnings";
  Type(Ui().EditL, "1000");
  Type(Ui().EditB, "15");
  Type(Ui().EditGkTop, "400");
  Click(Ui().CalculateButton);
  // These inputs have to give at least two warnings, and the list must show each one in the same
  // order as the design holds them.
  ASSERT_TRUE(Form->State().Results.HasResults());
  const std::vector<std::string>& warnings = Form->State().Results.Design->Warnings;
  ASSERT_GE(warnings.size(), 2u);
  ASSERT_EQ(Ui().WarningList->count(), static_cast<int>(warnings.size()));
  for (int i = 0; i < Ui().WarningList->count(); ++i)
    EXPECT_EQ(Ui().WarningList->item(i)->text().toStdString(), warnings[i]);
  EXPECT_TRUE(Ui().WarningList->isVisible());

  // The static_cast assumes StatusLabel is a TElidedLabel, which gives access to ShownText.
  auto* status = static_cast<TElidedLabel*>(Ui().StatusLabel);
  EXPECT_EQ(status->toolTip().toStdString(), Status());
  EXPECT_GE(Form->width(), 1280) << "the status widened the window";
  // At the minimum size the long status must not push the window wider. It is cut instead, and the
  // full text stays in its tooltip.
  Form->resize(Form->minimumSize());
  QCoreApplication::processEvents();
  EXPECT_EQ(Form->size(), Form->minimumSize()) << "the status keeps the window wide";
  // U+2026 is the ellipsis. The shown text ends with it, and its pixel width fits inside the
  // label's contents.
  EXPECT_TRUE(status->ShownText().endsWith(QChar(0x2026))) << status->ShownText().toStdString();
  EXPECT_LE(status->fontMetrics().horizontalAdvance(status->ShownText()), status->contentsRect().width());

  TDrawingBox& box = *Ui().GeometryBox;
  // Hovering a dimension replaces the status with its click hint, but it leaves the warning list
  // untouched.
  MoveTo(box, PointOn(box, kDimOpeningWidth));
  EXPECT_EQ(Status(), "Klik za promjenu: Širina otvora");
  EXPECT_EQ(Ui().WarningList->count(), static_cast<int>(warnings.size()));
  EXPECT_TRUE(Ui().WarningList->isVisible());

  // The question about discarding edits is answered No, so New clears the beam and the warnings go
  // with it.
  Dialogs.No();  // New gives up the edits
  Click(Ui().NewButton);
  EXPECT_TRUE(Ui().WarningList->isHidden());
}

// Every caption fits its control at the window's sizes.
TEST_F(MainFormTest, NoTextIsClipped) {
  for (QLabel* label : Form->findChildren<QLabel*>()) {
    // The status label is skipped because it is cut on purpose.
    if (label == Ui().StatusLabel || label->text().isEmpty()) continue;
    // A wrapping label must fit its height at its own width; any other label must fit the width of
    // its size hint.
    if (label->wordWrap())
      EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
    else
      EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
  }
  for (QAbstractButton* button : Form->findChildren<QAbstractButton*>()) {
    if (button->text().isEmpty()) continue;
    // A push button needs its text width plus 8. Check and radio buttons need their whole
    // sizeHint, which includes the indicator.
    const int needed = qobject_cast<QPushButton*>(button)
                           ? button->fontMetrics().horizontalAdvance(button->text()) + 8
                           : button->sizeHint().width();
    EXPECT_LE(needed, button->width()) << button->text().toStdString();
  }
  // A group box title needs its text width plus 16 to fit the frame.
  for (QGroupBox* box : Form->findChildren<QGroupBox*>())
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->title()) + 16, box->width())
        << box->title().toStdString();
  EXPECT_LE(Ui().ComboClass->sizeHint().width(), Ui().ComboClass->width());
}

}  // namespace
}  // namespace kv::test
