// The Word report's outcomes with the texts the window and the batch program both show,
// its pictures as painted whatever lies in their files, its file name, and the copies
// of the report pictures beside a page.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "output/KVOutput.h"
#include "platform/Automation.h"
#include "platform/Png.h"
#include "platform/SafeFile.h"
#include "platform/System.h"
#include "platform/WordNumbers.h"
#include "wordserver/DocxParts.h"
#include "wordserver/WordServer.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

class ReportFilesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    TKVInput input;
    SetInputDefaults(input);
    std::string error;
    ASSERT_TRUE(RunCalculation(input, TMethod::Optimisation, Results, error)) << error;
  }
  static void TearDownTestSuite() { Results = TCalcResults(); }

  void SetUp() override {
    Dir = fs::path(testing::TempDir()) / ("kv_report_files_" + std::to_string(::getpid()));
    fs::create_directories(Dir);
    PreviousServer = RegisterAutomationServer(kWordProgId, nullptr);
    PreviousOpener = SetDocumentOpener([this](const std::string& Path, std::string&) {
      Opened.push_back(Path);
      return true;
    });
  }
  void TearDown() override {
    RegisterAutomationServer(kWordProgId, PreviousServer);
    SetDocumentOpener(PreviousOpener);
    fs::remove_all(Dir);
  }

  std::string PathOf(const std::string& Name) const { return (Dir / Name).string(); }

  static TCalcResults Results;
  fs::path Dir;
  std::vector<std::string> Opened;

 private:
  TAutoServer PreviousServer;
  TDocumentOpener PreviousOpener;
};

TCalcResults ReportFilesTest::Results;

TEST_F(ReportFilesTest, WordReportSaysWhetherWordDidNotStartOrTheDocumentWasNotSaved) {
  struct Case {
    const char* Name;
    bool Server;
    std::string Path;
    TWordFailure Failure;
    std::string Error;  // the whole message, or its start when it ends in the file system's words
  };
  const Case cases[] = {
      {"no word processor", false, PathOf("a.docx"), TWordFailure::NotStarted,
       "Microsoft Word nije dostupan (Poslužitelj automatizacije \"Word.Application\" nije registriran)."},
      {"saved and shown", true, PathOf("b.docx"), TWordFailure::None, ""},
      {"folder missing", true, PathOf("nema/c.docx"), TWordFailure::NotSaved,
       "Word izvještaj nije spremljen: " + PathOf("nema/c.docx") + " (Document.SaveAs: "},
  };
  for (const Case& c : cases) {
    if (c.Server) RegisterBuiltInWordServer();
    Opened.clear();
    std::string error;
    TWordFailure failure = TWordFailure::None;
    const bool saved = WriteWordReport(Results, TReportImages(), {}, c.Path, error, failure);
    RegisterAutomationServer(kWordProgId, nullptr);
    EXPECT_EQ(saved, c.Failure == TWordFailure::None) << c.Name;
    EXPECT_EQ(failure, c.Failure) << c.Name;
    EXPECT_EQ(error.substr(0, c.Error.size()), c.Error) << c.Name;
    EXPECT_EQ(fs::is_regular_file(c.Path), saved) << c.Name;
    EXPECT_EQ(Opened, saved ? std::vector<std::string>{c.Path} : std::vector<std::string>{}) << c.Name;
  }
}

// The report pictures as the painter would hand them over: PNGs of one colour each, told
// apart by it, saved to their files.
TFileContents PaintedPictures(const TReportImages& Paths) {
  TFileContents painted;
  unsigned char shade = 0;
  for (const std::string& path : ReportPictureList(Paths)) {
    const std::vector<unsigned char> row(3 * 4, shade += 40);
    TPixelRows pixels;
    pixels.Width = 4;
    pixels.Rows.assign(2, row.data());
    std::string png, error;
    EXPECT_TRUE(EncodePng(pixels, png, error) && ReplaceFileContent(path, png, error)) << error;
    painted[path] = std::make_shared<const std::string>(std::move(png));
  }
  return painted;
}

// The document holds each picture as it was painted: not the stale file an earlier run
// left where the new one could not be written, nor a gap where none could be.
TEST_F(ReportFilesTest, WordReportHoldsThePicturesAsPaintedWhateverTheirFilesHold) {
  RegisterBuiltInWordServer();
  const TReportImages pictures = ReportPicturePaths(Dir.string(), "zid", TPictureFormat::Png);
  const TFileContents painted = PaintedPictures(pictures);
  // The model drawing's file holds another picture; the geometry's is gone.
  std::string error;
  ASSERT_TRUE(ReplaceFileContent(pictures.StmModel, *painted.at(pictures.Logo), error)) << error;
  fs::remove(pictures.Geometry);

  const std::string path = PathOf("zid_proracun.docx");
  ASSERT_TRUE(WriteWordReport(Results, pictures, painted, path, error)) << error;
  std::string docx;
  ASSERT_TRUE(ReadFileContent(path, docx, error)) << error;
  // In the report's order, each PNG as painted.
  const std::string* const order[] = {&pictures.Logo, &pictures.Geometry, &pictures.StmModel,
                                      &pictures.Reinforcement};
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(test::DocxPart(docx, "word/media/image" + std::to_string(i + 1) + ".png") ==
                *painted.at(*order[i]))
        << *order[i];
  EXPECT_EQ(test::DocxPart(docx, "word/media/image5.png"), "");
}

// With the load arrangements on, the model of each other combination that governs a tie
// group is named after it, goes into the document after K1's, and is copied beside a page.
TEST_F(ReportFilesTest, OtherGoverningCombinationsModelsFollowK1s) {
  TKVInput input;
  SetInputDefaults(input);
  input.PartialCombinations = true;
  TCalcResults arranged;
  std::string error;
  ASSERT_TRUE(RunCalculation(input, TMethod::Optimisation, arranged, error)) << error;
  const TReportImages pictures = ReportPicturePaths(Dir.string(), "zid", TPictureFormat::Png, arranged);
  const std::vector<std::size_t> governing = GoverningOtherCombinations(*arranged.Design);
  ASSERT_FALSE(governing.empty());
  ASSERT_EQ(pictures.OtherStmModels.size(), governing.size());
  for (std::size_t i = 0; i < governing.size(); ++i) {
    const std::string& name = arranged.Design->Combinations[governing[i]]->Combination.Name;
    EXPECT_EQ(pictures.OtherStmModels[i].Name, name);
    EXPECT_EQ(pictures.OtherStmModels[i].Path, PathOf("zid_stm_" + name + ".png"));
    EXPECT_EQ(CombinationStmDrawing(arranged, name), arranged.Combinations[governing[i]].StmDrawing.get());
  }
  EXPECT_EQ(CombinationStmDrawing(arranged, "K1"), arranged.Combinations[0].StmDrawing.get());
  EXPECT_EQ(CombinationStmDrawing(arranged, "K9"), nullptr);

  RegisterBuiltInWordServer();
  const TFileContents painted = PaintedPictures(pictures);
  const std::string path = PathOf("zid_proracun.docx");
  ASSERT_TRUE(WriteWordReport(arranged, pictures, painted, path, error)) << error;
  std::string docx;
  ASSERT_TRUE(ReadFileContent(path, docx, error)) << error;
  // In the report's order: the logo, the geometry, K1's model, the others', the reinforcement.
  std::vector<std::string> order = {pictures.Logo, pictures.Geometry, pictures.StmModel};
  for (const TCombinationPicture& other : pictures.OtherStmModels)
    order.push_back(other.Path);
  order.push_back(pictures.Reinforcement);
  for (std::size_t i = 0; i < order.size(); ++i)
    EXPECT_TRUE(test::DocxPart(docx, "word/media/image" + std::to_string(i + 1) + ".png") ==
                *painted.at(order[i]))
        << order[i];

  fs::create_directories(Dir / "stranica");
  TReportImages copies;
  EXPECT_TRUE(CopyReportPictures(pictures, PathOf("stranica"), copies, error)) << error;
  ASSERT_EQ(copies.OtherStmModels.size(), pictures.OtherStmModels.size());
  EXPECT_EQ(copies.OtherStmModels[0].Name, pictures.OtherStmModels[0].Name);
  EXPECT_TRUE(fs::exists(copies.OtherStmModels[0].Path)) << copies.OtherStmModels[0].Path;
}

// A picture the report should hold that was not painted leaves the report unsaved (an
// earlier one stays as it was) with a message naming the picture.
TEST_F(ReportFilesTest, WordReportWithoutAPaintedPictureIsNotSaved) {
  RegisterBuiltInWordServer();
  const TReportImages pictures = ReportPicturePaths(Dir.string(), "zid", TPictureFormat::Png);
  TFileContents painted = PaintedPictures(pictures);
  painted.erase(pictures.StmModel);
  const std::string path = PathOf("zid_proracun.docx");
  std::string error;
  ASSERT_TRUE(ReplaceFileContent(path, "stari izvještaj", error)) << error;

  TWordFailure failure = TWordFailure::None;
  EXPECT_FALSE(WriteWordReport(Results, pictures, painted, path, error, failure));
  EXPECT_EQ(failure, TWordFailure::NotSaved);
  EXPECT_EQ(error,
            "Word izvještaj nije spremljen: " + path + " (slika nije nacrtana: " + pictures.StmModel + ")");
  std::string kept;
  ASSERT_TRUE(ReadFileContent(path, kept, error)) << error;
  EXPECT_EQ(kept, "stari izvještaj");
  EXPECT_TRUE(Opened.empty());
}

// The report is an Office Open XML document whatever ending its name was typed with.
TEST(WordReportName, EndsInDocx) {
  struct Case {
    const char* Typed;
    const char* Saved;
  };
  const Case cases[] = {
      {"a.docx", "a.docx"},
      {"a.DOCX", "a.DOCX"},
      {"a.doc", "a.docx"},
      {"mapa/Zid.Doc", "mapa/Zid.Docx"},
      {"a", "a.docx"},
      {"zid.v2", "zid.v2.docx"},
      {"a.doc/b", "a.doc/b.docx"},
      {".doc", ".doc.docx"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WordReportFileName(c.Typed), c.Saved) << c.Typed;
}

TEST_F(ReportFilesTest, PicturesAreCopiedBesideThePageAndAMissingOneIsNamed) {
  fs::create_directories(Dir / "slike");
  fs::create_directories(Dir / "stranica");
  const TReportImages pictures = ReportPicturePaths(PathOf("slike"), "kv", TPictureFormat::Bitmap);
  std::string error;
  for (const std::string* picture : {&pictures.Logo, &pictures.Geometry, &pictures.StmModel})
    ASSERT_TRUE(ReplaceFileContent(*picture, "BM " + *picture, error)) << error;

  TReportImages copies;
  EXPECT_FALSE(CopyReportPictures(pictures, PathOf("stranica"), copies, error));
  EXPECT_NE(error.find(pictures.Reinforcement), std::string::npos) << error;
  const TReportImages expected = ReportPicturePaths(PathOf("stranica"), "kv", TPictureFormat::Bitmap);
  EXPECT_EQ(copies.Logo, expected.Logo);
  EXPECT_EQ(copies.Geometry, expected.Geometry);
  EXPECT_EQ(copies.StmModel, expected.StmModel);
  EXPECT_EQ(copies.Reinforcement, expected.Reinforcement);
  std::string bytes;
  ASSERT_TRUE(ReadFileContent(copies.Geometry, bytes, error)) << error;
  EXPECT_EQ(bytes, "BM " + pictures.Geometry);
  EXPECT_FALSE(fs::exists(copies.Reinforcement));

  // Pictures already beside the page stay as they are.
  ASSERT_TRUE(ReplaceFileContent(pictures.Reinforcement, "BM", error)) << error;
  EXPECT_TRUE(CopyReportPictures(pictures, PathOf("slike"), copies, error)) << error;
  EXPECT_EQ(copies.Logo, pictures.Logo);
  ASSERT_TRUE(ReadFileContent(pictures.Logo, bytes, error)) << error;
  EXPECT_EQ(bytes, "BM " + pictures.Logo);
}

}  // namespace
}  // namespace kv
