// The report, DXF and IFC commands: recalculation first, proposed names, the files
// written, the HTML report when Word cannot be started, and the texts shown.

#include <fstream>
#include <memory>
#include <numeric>

#include "TempFolderSupport.h"
#include "WindowTestSupport.h"
#include "platform/Automation.h"
#include "platform/CodePage.h"
#include "platform/System.h"
#include "wordserver/WordServer.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;

const char* const kPictureNames[] = {"kv_logo.bmp", "kv_geometrija.bmp", "kv_stm.bmp", "kv_armatura.bmp"};
constexpr char kWordQuestion[] =
    "Microsoft Word nije dostupan (Poslužitelj automatizacije \"Word.Application\" nije registriran).\n"
    "Spremiti izvještaj kao HTML (otvara se u Wordu i pregledniku)?";

struct TCommand {
  const char* Name;
  QPushButton* TMainFormControls::*Button;
  const char* Ending;  // of the proposed name
  const char* Filter;
  const char* DefaultExt;
  const char* Written;  // the file the command writes for the chosen name "out.<ext>"
};

const TCommand kCommands[] = {
    {"report", &TMainFormControls::ReportButton, "_proracun.docx", "Word dokument (*.docx)|*.docx", "docx",
     "out.htm"},
    {"dxf", &TMainFormControls::DxfButton, "_armatura.dxf", "AutoCAD DXF (*.dxf)|*.dxf", "dxf", "out.dxf"},
    {"ifc", &TMainFormControls::IfcButton, ".ifc", "IFC 2x3 (*.ifc)|*.ifc", "ifc", "out.ifc"},
};

class ExportCommandsTest : public TWindowTest {
 protected:
  // Runs a command, choosing Folder/out.<ext>; the report takes the HTML offer.
  void Run(const TCommand& Command) {
    Dialogs.Answer(PathOf(std::string("out.") + Command.DefaultExt));
    if (std::string(Command.Name) == "report") Dialogs.Yes();
    Click(Ui().*Command.Button);
  }
  // The run's private folder, where the report's pictures go.
  static std::string WorkingFolder() {
    std::string folder, error;
    EXPECT_TRUE(ProgramTempFolder(folder, error)) << error;
    return folder;
  }
};

TEST_F(ExportCommandsTest, EachCommandRecalculatesChangedInputAndWritesItsFile) {
  for (const TCommand& command : kCommands) {
    Type(Ui().EditL, command.Name == std::string("dxf") ? "760" : "740");
    Run(command);
    EXPECT_FALSE(Form->State().InputChanged) << command.Name;
    EXPECT_EQ(Form->State().Results.Model().Input.L, command.Name == std::string("dxf") ? 7600 : 7400);
    EXPECT_TRUE(fs::is_regular_file(PathOf(command.Written))) << command.Name;
    EXPECT_GT(fs::file_size(PathOf(command.Written)), 1000u);
  }
  EXPECT_TRUE(Dialogs.Boxes(TAskedKind::Error).empty());
}

// What a command writes belongs to the method shown: a switch recalculates first.
TEST_F(ExportCommandsTest, AfterAMethodSwitchEachCommandWritesTheNewMethodsResults) {
  const TMethod methods[] = {TMethod::Stiffness, TMethod::StiffnessConverged, TMethod::Optimisation};
  for (std::size_t k = 0; k < std::size(kCommands); ++k) {
    Click(Ui().RadioMethod->Item(static_cast<int>(methods[k])));
    EXPECT_TRUE(Form->State().InputChanged) << kCommands[k].Name;
    Run(kCommands[k]);
    EXPECT_FALSE(Form->State().InputChanged) << kCommands[k].Name;
    EXPECT_EQ(Form->State().Results.Model().Result.Method, methods[k]) << kCommands[k].Name;
    EXPECT_TRUE(fs::is_regular_file(PathOf(kCommands[k].Written))) << kCommands[k].Name;
  }
  // The IFC file counts the bars of the design that was written: the last method's.
  const auto& positions = Form->State().Results.Design->Positions;
  const int bars = std::accumulate(positions.begin(), positions.end(), 0,
                                   [](int Sum, const TPosition& Position) { return Sum + Position.Count; });
  EXPECT_NE(Status().find("(nosač + " + std::to_string(bars) + " šipki armature)"), std::string::npos)
      << Status();
  EXPECT_TRUE(Dialogs.Boxes(TAskedKind::Error).empty());
}

TEST_F(ExportCommandsTest, WithAnInvalidInputNoCommandWritesAnything) {
  Type(Ui().EditH, "20");
  for (const TCommand& command : kCommands) {
    Dialogs.Asked.clear();
    Click(Ui().*command.Button);
    ASSERT_EQ(Dialogs.Asked.size(), 1u) << command.Name;
    EXPECT_EQ(Dialogs.Asked[0].Text, "Proračun nije moguć:\nVisina nosača mora biti 50 - 1500 cm.");
    EXPECT_EQ(Status(), "Greška u ulaznim podacima.");
  }
  EXPECT_EQ(fs::directory_iterator(Folder), fs::directory_iterator());
}

TEST_F(ExportCommandsTest, NamesAreProposedFromTheElementLabel) {
  Type(Ui().EditElement, "Zid A 1");
  for (const TCommand& command : kCommands) {
    Dialogs.Asked.clear();
    Dialogs.Cancel();
    const std::string status = Status();
    Click(Ui().*command.Button);
    ASSERT_EQ(Dialogs.Asked.size(), 1u);
    EXPECT_EQ(Dialogs.Asked[0].Kind, TAskedKind::Save);
    EXPECT_EQ(Dialogs.Asked[0].Proposed, std::string("Zid_A_1") + command.Ending);
    EXPECT_EQ(Dialogs.Asked[0].Filter, command.Filter);
    EXPECT_EQ(Dialogs.Asked[0].DefaultExt, command.DefaultExt);
    EXPECT_NE(Status(), "") << status;
  }
  // A label that is no safe file name still proposes one.
  Type(Ui().EditElement, "../ZN 1/2");
  Dialogs.Cancel();
  Click(Ui().DxfButton);
  EXPECT_EQ(Dialogs.Asked.back().Proposed, "_._ZN_1_2_armatura.dxf");
  EXPECT_EQ(fs::directory_iterator(Folder), fs::directory_iterator());
}

TEST_F(ExportCommandsTest, WithoutWordYesWritesThePageBesideItsPicturesAndOpensIt) {
  fs::create_directory(PathOf("izvjestaji"));
  const std::string chosen = PathOf("izvjestaji/ZN-1_proracun.docx");
  const std::string page = PathOf("izvjestaji/ZN-1_proracun.htm");
  Dialogs.Answer(chosen);
  Dialogs.Yes();
  Click(Ui().ReportButton);

  ASSERT_EQ(Dialogs.Boxes(TAskedKind::Question), std::vector<std::string>{kWordQuestion});
  EXPECT_TRUE(fs::is_regular_file(page));
  for (const char* name : kPictureNames) {
    EXPECT_TRUE(fs::is_regular_file(PathOf(std::string("izvjestaji/") + name))) << name;
    EXPECT_TRUE(fs::is_regular_file(WorkingFolder() + "/" + name)) << name;
  }
  EXPECT_FALSE(fs::exists(chosen));
  EXPECT_NE(FileText(page).find("src=\"kv_armatura.bmp\""), std::string::npos);
  EXPECT_EQ(OpenedDocuments, std::vector<std::string>{page});
  EXPECT_EQ(Status(), "Izvještaj spremljen: " + page);
}

// A picture that cannot be copied beside the page leaves a gap in it, and the user is
// told which picture is missing and why.
TEST_F(ExportCommandsTest, APictureNotCopiedBesideThePageIsReported) {
  fs::create_directories(PathOf("izvjestaji/kv_stm.bmp"));  // a folder where the picture would go
  const std::string page = PathOf("izvjestaji/ZN-1_proracun.htm");
  Dialogs.Answer(PathOf("izvjestaji/ZN-1_proracun.docx"));
  Dialogs.Yes();
  Click(Ui().ReportButton);
  EXPECT_TRUE(fs::is_regular_file(page));
  const std::vector<std::string> warnings = Dialogs.Boxes(TAskedKind::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind(
                "HTML izvještaj je spremljen, ali bez slike koja se nije mogla kopirati uz njega: ", 0),
            0u)
      << warnings[0];
  EXPECT_NE(warnings[0].find("kv_stm.bmp"), std::string::npos) << warnings[0];
  EXPECT_EQ(OpenedDocuments, std::vector<std::string>{page});
}

TEST_F(ExportCommandsTest, WithoutWordNoLeavesOnlyThePictures) {
  Dialogs.Answer(PathOf("out.docx"));
  Dialogs.No();
  Click(Ui().ReportButton);
  for (const char* name : kPictureNames)
    EXPECT_TRUE(fs::is_regular_file(WorkingFolder() + "/" + name)) << name;
  EXPECT_FALSE(fs::exists(PathOf("out.htm")));
  EXPECT_TRUE(OpenedDocuments.empty());
  EXPECT_EQ(Status(), "Ispis u Word ...");
}

// A stand-in word processor registered for the test: every object answers every
// member with another such object, and the calls the report command's outcome shows
// in are written down. With FailSave, saving raises the way an automation error does.
struct TWordRecord {
  bool FailSave = false;
  int Titles = 0, Images = 0;
  std::string FileName, HeaderText;
  bool Shown = false;
};

class TRecordingWord : public TAutoDispatch {
 public:
  TRecordingWord(TWordRecord& Record, std::string Path) : Record(Record), Path(std::move(Path)) {}

  TAutoValue Invoke(TAutoInvoke Kind, std::string_view Name, const TAutoArgs& Args) override {
    const std::string member = Path + "." + std::string(Name);
    const auto text = [&](std::size_t I) { return Utf16ToUtf8(Args.at(I).AsText()); };
    if (Name == "SaveAs") {
      if (Record.FailSave) throw TAutoError("Dokument se ne može spremiti.");
      Record.FileName = text(0);
    } else if (Name == "AddPicture" && fs::is_regular_file(text(0))) {
      ++Record.Images;
    } else if (Name == "TypeText" && text(0).starts_with("PRORAČUN ZIDNOG NOSAČA")) {
      ++Record.Titles;
    } else if (Kind == TAutoInvoke::Put && member.ends_with("Headers.Item.Range.Text")) {
      Record.HeaderText = text(0);
    } else if (Name == "Activate") {
      Record.Shown = true;
    }
    if (Kind == TAutoInvoke::Put) return {};
    return TAutoValue(std::make_shared<TRecordingWord>(Record, member));
  }

 private:
  TWordRecord& Record;
  std::string Path;
};

class ExportCommandsWithWordTest : public ExportCommandsTest {
 protected:
  void SetUp() override {
    ExportCommandsTest::SetUp();
    RegisterAutomationServer(kWordProgId,
                             [this] { return std::make_shared<TRecordingWord>(Record, "Word"); });
  }
  void TearDown() override {
    RegisterAutomationServer(kWordProgId, nullptr);
    ExportCommandsTest::TearDown();
  }
  TWordRecord Record;
};

// A name typed with ".doc" is saved as the ".docx" it is.
TEST_F(ExportCommandsWithWordTest, TheReportGoesToWord) {
  Type(Ui().EditProject, "Zgrada @ Osijek");
  Dialogs.Answer(PathOf("ZN-1.doc"));
  Click(Ui().ReportButton);
  const std::string chosen = PathOf("ZN-1.docx");
  EXPECT_EQ(Record.Titles, 1);
  EXPECT_EQ(Record.Images, 4);
  EXPECT_EQ(Record.FileName, chosen);
  // The header as the word processor gets it, "@" rendered as the diameter sign.
  EXPECT_EQ(Record.HeaderText, "Korvan STM 2.0  |  Zgrada Ø Osijek  |  Zidni nosač ZN-1");
  EXPECT_TRUE(Record.Shown);
  EXPECT_EQ(Status(), "Izvještaj spremljen: " + chosen);
  EXPECT_TRUE(Dialogs.Boxes(TAskedKind::Question).empty());
}

// The ".docx" a name typed with ".doc" becomes replaces a file only when the user says so.
TEST_F(ExportCommandsWithWordTest, TheDocxATypedDocNameBecomesIsReplacedOnlyWhenConfirmed) {
  const std::string existing = PathOf("ZN-1.docx");
  WriteText(existing, "stari izvještaj");
  for (const bool replace : {false, true}) {
    Dialogs.Asked.clear();
    Dialogs.Answer(PathOf("ZN-1.doc"));
    if (replace)
      Dialogs.Yes();
    else
      Dialogs.No();
    Click(Ui().ReportButton);
    EXPECT_EQ(Dialogs.Boxes(TAskedKind::Question),
              std::vector<std::string>{"Datoteka " + existing + " već postoji. Zamijeniti je?"});
    EXPECT_EQ(Record.FileName, replace ? existing : "") << replace;
  }
}

// The error names the file as the batch program's does: both come from one writer.
TEST_F(ExportCommandsWithWordTest, AnErrorInWordEndsTheReportAndIsShown) {
  Record.FailSave = true;
  const std::string chosen = PathOf("ZN-1.docx");
  Dialogs.Answer(chosen);
  Click(Ui().ReportButton);
  EXPECT_EQ(Dialogs.Boxes(TAskedKind::Error),
            std::vector<std::string>{"Word izvještaj nije spremljen: " + chosen +
                                     " (Dokument se ne može spremiti.)"});
  EXPECT_TRUE(Dialogs.Boxes(TAskedKind::Question).empty());
  EXPECT_FALSE(Record.Shown);
  EXPECT_EQ(Status(), "Ispis u Word ...");
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The program's own path: the built-in word processor writes the document and it is
// opened; nothing is asked.
TEST_F(ExportCommandsTest, WithTheBuiltInWordProcessorTheDocumentIsWrittenAndOpened) {
  RegisterBuiltInWordServer();
  const std::string chosen = PathOf("ZN-1_proracun.docx");
  Dialogs.Answer(chosen);
  Click(Ui().ReportButton);
  RegisterAutomationServer(kWordProgId, nullptr);
  ASSERT_TRUE(fs::is_regular_file(chosen));
  EXPECT_EQ(FileText(chosen).substr(0, 2), "PK");  // a zip package
  EXPECT_GT(fs::file_size(chosen), 100000u);       // the four pictures are in it
  EXPECT_EQ(OpenedDocuments, std::vector<std::string>{chosen});
  EXPECT_EQ(Status(), "Izvještaj spremljen: " + chosen);
  EXPECT_TRUE(Dialogs.Boxes(TAskedKind::Question).empty());
  EXPECT_TRUE(Dialogs.Boxes(TAskedKind::Error).empty());
}

// The pictures go into a folder of the run that only the user can reach, in the runtime
// folder or else the temporary folder; at its end the program removes that folder whole,
// without following a link in it and without touching another run's folder, and a later
// report gets a fresh one.
TEST_F(ExportCommandsTest, TheTemporaryFilesAreRemovedAtTheEnd) {
  const std::string runtime = UserRuntimeFolder();
  const fs::path parent = runtime.empty() ? fs::path(TempFolder()) : fs::path(runtime);
  const fs::path otherRun = parent / "KorvanSTM-drugi1";
  fs::create_directory(otherRun);
  std::ofstream(otherRun / "kv_logo.bmp") << "another run's";
  WriteText(PathOf("keep.txt"), "keep");
  std::string previous;
  for (const bool again : {false, true}) {
    SCOPED_TRACE(again ? "a second report" : "the first report");
    RegisterBuiltInWordServer();
    Dialogs.Answer(PathOf("ZN-1_proracun.docx"));
    Click(Ui().ReportButton);
    RegisterAutomationServer(kWordProgId, nullptr);
    const fs::path temp = WorkingFolder();
    EXPECT_EQ(temp.parent_path(), parent);
    EXPECT_TRUE(PrivateFolder(temp)) << temp;
    EXPECT_NE(temp.string(), previous);
    for (const char* name : kPictureNames)
      EXPECT_TRUE(fs::is_regular_file(temp / name)) << name;
    WriteText((temp / "other.bmp").string(), "BM");
    fs::create_symlink(PathOf("keep.txt"), temp / "link.txt");
    fs::create_directory_symlink(Folder, temp / "link");
    RemoveProgramTempFiles();
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
    EXPECT_EQ(FileText(PathOf("keep.txt")), "keep");
    EXPECT_TRUE(fs::is_regular_file(PathOf("ZN-1_proracun.docx")));
    EXPECT_EQ(FileText((otherRun / "kv_logo.bmp").string()), "another run's");
    previous = temp.string();
  }
  fs::remove_all(otherRun);
}

// Someone else's KorvanSTM in the shared temporary folder, a folder of theirs or a
// symbolic link, changes nothing: the report's pictures and the document's copy go into
// a fresh private folder of the run, nothing is written into or through it.
TEST_F(ExportCommandsTest, APreCreatedSharedFolderChangesNothing) {
  TScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);  // the temporary folder it is
  for (const THostileKind kind : {THostileKind::OthersFolder, THostileKind::Link}) {
    SCOPED_TRACE(HostileName(kind));
    const fs::path temp = Folder / "tmp", elsewhere = Folder / "elsewhere";
    fs::create_directory(temp);
    MakeHostileKorvanStm(kind, temp, elsewhere);
    const auto shared = TreeRecord(temp / "KorvanSTM");
    TScopedEnv tmp("TMPDIR", temp.string());
    RegisterBuiltInWordServer();
    const std::string chosen = PathOf("ZN-1_proracun.docx");
    Dialogs.Answer(chosen);
    Click(Ui().ReportButton);
    RegisterAutomationServer(kWordProgId, nullptr);
    EXPECT_EQ(Status(), "Izvještaj spremljen: " + chosen);
    EXPECT_TRUE(Dialogs.Boxes(TAskedKind::Error).empty());
    const std::vector<fs::path> made = RunFolders(temp);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(PrivateFolder(made[0]));
    for (const char* name : kPictureNames)
      EXPECT_TRUE(fs::is_regular_file(made[0] / name)) << name;
    RemoveProgramTempFiles();
    EXPECT_EQ(TreeRecord(temp / "KorvanSTM"), shared);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_TRUE(RunFolders(temp).empty());
    std::error_code ec;
    fs::permissions(temp / "KorvanSTM", fs::perms::owner_all, ec);
    fs::remove_all(temp);
    fs::remove_all(elsewhere);
    fs::remove(chosen);
  }
}

TEST_F(ExportCommandsTest, DxfAndIfcSayWhatTheyWrote) {
  const std::string dxf = PathOf("nosac.dxf");
  Dialogs.Answer(dxf);
  Click(Ui().DxfButton);
  EXPECT_EQ(Status(), "DXF spremljen: " + dxf + "  (nacrt armature + STM model ispod, mjerilo 1:1 u mm)");

  const std::string ifc = PathOf("nosac.ifc");
  Dialogs.Answer(ifc);
  Click(Ui().IfcButton);
  const auto& positions = Form->State().Results.Design->Positions;
  const int bars = std::accumulate(positions.begin(), positions.end(), 0,
                                   [](int Sum, const TPosition& Position) { return Sum + Position.Count; });
  ASSERT_GT(bars, static_cast<int>(positions.size()));
  EXPECT_EQ(Status(), "IFC spremljen: " + ifc + "  (nosač + " + std::to_string(bars) + " šipki armature)");
}

TEST_F(ExportCommandsTest, AFileThatCannotBeWrittenIsReported) {
  WriteText(PathOf("datoteka"), "x");
  const std::string status = Status();
  Dialogs.Answer(PathOf("datoteka/a.dxf"));
  Click(Ui().DxfButton);
  Dialogs.Answer(PathOf("datoteka/a.ifc"));
  Click(Ui().IfcButton);
  Dialogs.Answer(PathOf("datoteka/a.docx"));
  Dialogs.Yes();
  Click(Ui().ReportButton);
  const std::vector<std::string> errors = Dialogs.Boxes(TAskedKind::Error);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].rfind("DXF nije spremljen.\n", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1].rfind("IFC nije spremljen.\n", 0), 0u) << errors[1];
  EXPECT_TRUE(OpenedDocuments.empty());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ExportCommandsTest, PicturesThatCannotBeWrittenEndTheReport) {
  // A picture's name in the working folder is taken by a folder.
  fs::create_directory(fs::path(WorkingFolder()) / kPictureNames[1]);
  Dialogs.Answer(PathOf("out.docx"));
  Click(Ui().ReportButton);
  EXPECT_EQ(Dialogs.Boxes(TAskedKind::Error).size(), 1u);
  EXPECT_TRUE(Dialogs.Boxes(TAskedKind::Question).empty());
  EXPECT_FALSE(fs::exists(PathOf("out.docx")));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Where no private folder can be made, the report ends with the message that says so,
// and no folder others can write in is used in its place.
TEST_F(ExportCommandsTest, WithoutAPrivateFolderTheReportEndsAndSaysWhy) {
  TScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  TScopedEnv tmp("TMPDIR", "/proc");  // a folder no one can make folders in, root neither
  RegisterBuiltInWordServer();
  Dialogs.Answer(PathOf("out.docx"));
  Click(Ui().ReportButton);
  RegisterAutomationServer(kWordProgId, nullptr);
  const std::vector<std::string> errors = Dialogs.Boxes(TAskedKind::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Privremena mapa programa ne može se stvoriti u /proc (", 0), 0u) << errors[0];
  EXPECT_TRUE(Dialogs.Boxes(TAskedKind::Question).empty());
  EXPECT_FALSE(fs::exists(PathOf("out.docx")));
  EXPECT_TRUE(OpenedDocuments.empty());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace kv::test
