/*
 * Tests TWordWriter against a recording automation object registered under the word processor's
 * ProgID, so each operation is checked as the exact list of puts, calls and object reads it makes.
 * Every TRecordedObject builds a dotted path and shares one TCallLog, so all objects made during a
 * test write to the same list, and ValueText formats their arguments. The fixture registers the
 * recorder in SetUp and restores the previous server in TearDown. CallsOf clears the log after the
 * writer's start-up calls, so only one operation's calls remain. Markup conversion to UTF-16 and
 * centimetre-to-point conversion are checked last.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Automation.h"
#include "platform/CodePage.h"
#include "platform/HandOver.h"
#include "platform/WordNumbers.h"
#include "report/KVWord.h"

namespace kv {
namespace {

// A stand-in word processor that writes down every call the writer makes, one line
// each: "Sel.Font.Size := 18", "Sel.TypeText("...")", "Doc.Sections.Count".
// Argument-free property reads and indexed reads that yield objects only lengthen
// the path ("Doc.Styles.Item(-1).Font"); the objects the writer keeps get the names
// it gives them. Sections.Count answers kSectionCount. A call of the member FailOn
// raises.
constexpr int kSectionCount = 2;

// One log is shared by every object of a test. FailOn is compared with the member name alone, so a
// call of that member on any object throws.
struct TCallLog {
  std::vector<std::string> Lines;
  std::string FailOn;
};

// Declared early because ValueText needs TRecordedObject's Path to print object arguments.
std::string ValueText(const TAutoValue& V);

class TRecordedObject : public TAutoDispatch {
 public:
  TRecordedObject(std::shared_ptr<TCallLog> Log, std::string Path)
      : Log(std::move(Log)), Path(std::move(Path)) {}

  TAutoValue Invoke(TAutoInvoke Kind, std::string_view Name, const TAutoArgs& Args) override {
    // The throw comes before anything is logged, so a failed call leaves no line.
    if (Name == Log->FailOn) throw TAutoError("odbijeno: " + std::string(Name));
    const std::string member = Path + "." + std::string(Name);
    // For a put, the last argument is the value being assigned and the others are indexes.
    const std::size_t indexCount = Args.size() - (Kind == TAutoInvoke::Put ? 1 : 0);
    std::string call = member;
    // Calls always get parentheses, as in "Documents.Add()"; reads and puts get them only when
    // they have indexes, as in "Item(-1)".
    if (Kind == TAutoInvoke::Call || indexCount > 0) {
      call += "(";
      for (std::size_t i = 0; i < indexCount; ++i)
        call += (i ? ", " : "") + ValueText(Args[i]);
      call += ")";
    }
    if (Kind == TAutoInvoke::Put) {
      Log->Lines.push_back(call + " := " + ValueText(Args.back()));
      return {};
    }
    // A member whose full path ends with one of these endings is logged as an assignment and
    // returns an object with the short name. For example, "WordApp.Documents.Add" logs "Doc :=
    // WordApp.Documents.Add()", and later calls read "Doc....".
    for (const auto& [ending, name] : {std::pair<const char*, const char*>{"WordApp.Selection", "Sel"},
                                       {"Documents.Add", "Doc"},
                                       {"Tables.Add", "table"},
                                       {"InlineShapes.AddPicture", "shape"}})
      if (member.ends_with(ending)) {
        Log->Lines.push_back(std::string(name) + " := " + call);
        return Object(name);
      }
    // Every Count read is logged and answers 2 whatever its path, so BeginLandscape addresses
    // Sections.Item(2).
    if (Name == "Count") {
      Log->Lines.push_back(call);
      return kSectionCount;
    }
    // Plain property reads are not logged; they only lengthen the path that later calls print.
    if (Kind == TAutoInvoke::Call) Log->Lines.push_back(call);
    return Object(call);
  }

  std::shared_ptr<TAutoDispatch> Object(const std::string& ObjectPath) const {
    return std::make_shared<TRecordedObject>(Log, ObjectPath);
  }

  std::shared_ptr<TCallLog> Log;
  std::string Path;
};

std::string ValueText(const TAutoValue& V) {
  char number[32];
  switch (V.Kind()) {
    case TAutoKind::Empty:
      return "empty";
    case TAutoKind::Bool:
      return V.AsBool() ? "true" : "false";
    case TAutoKind::Integer:
      return std::to_string(V.AsInteger());
    case TAutoKind::Double: {
      // Doubles are printed with %.10g, and ".0" is added when there is no '.' or 'e', so 7.0
      // reads "7.0" and cannot be mistaken for the integer 7.
      std::snprintf(number, sizeof number, "%.10g", V.AsDouble());
      const std::string text = number;
      return text.find_first_of(".e") == std::string::npos ? text + ".0" : text;
    }
    case TAutoKind::Text:
      return "\"" + Utf16ToUtf8(V.AsText()) + "\"";
    case TAutoKind::Object:
      // An object argument prints as its path, for example "Sel.Range" in Tables.Add.
      return std::dynamic_pointer_cast<TRecordedObject>(V.AsObject())->Path;
  }
  // Reached only for a kind the switch does not name.
  return "?";
}

class WordWriterTest : public testing::Test {
 protected:
  void SetUp() override {
    // The factory holds its own copy of the shared log, so objects made later write into this
    // test's log.
    Previous = RegisterAutomationServer(kWordProgId, [log = Log] {
      log->Lines.push_back("WordApp := Word.Application");
      return std::make_shared<TRecordedObject>(log, "WordApp");
    });
  }
  // Putting the previous server back keeps one test's recorder, or its removal, from reaching the
  // next test.
  void TearDown() override { RegisterAutomationServer(kWordProgId, Previous); }

  // The calls of one operation on a writer whose start is already written down.
  std::vector<std::string> CallsOf(const std::function<void(TWordWriter&)>& Operation) {
    // Building the writer runs its start-up calls, and clearing the log just after drops them.
    TWordWriter writer;
    Log->Lines.clear();
    Operation(writer);
    return Log->Lines;
  }

  std::shared_ptr<TCallLog> Log = std::make_shared<TCallLog>();
  TAutoServer Previous;
};

// The margins are in points at 28.3465 per cm: 2 cm = 56.693, 2.2 cm = 62.3623 and 1.8 cm =
// 51.0237.
TEST_F(WordWriterTest, StartsWordInvisibleWithMarginsAndNormalStyle) {
  TWordWriter writer;
  EXPECT_EQ(Log->Lines, (std::vector<std::string>{
                            "WordApp := Word.Application",
                            "WordApp.Visible := false",
                            "Doc := WordApp.Documents.Add()",
                            "Sel := WordApp.Selection",
                            "Doc.PageSetup.TopMargin := 56.693",
                            "Doc.PageSetup.BottomMargin := 56.693",
                            "Doc.PageSetup.LeftMargin := 62.3623",
                            "Doc.PageSetup.RightMargin := 51.0237",
                            "Doc.Styles.Item(-1).Font.Name := \"Calibri\"",
                            "Doc.Styles.Item(-1).Font.Size := 10",
                            "Doc.Styles.Item(-1).ParagraphFormat.SpaceAfter := 3",
                        }));
}

TEST_F(WordWriterTest, EachOperationMakesItsCalls) {
  // A two-byte file is enough for the picture case because the writer only needs the file to
  // exist; it is deleted after the cases.
  const std::string picture = testing::TempDir() + "kv_word_picture_" + std::to_string(::getpid()) + ".bmp";
  std::ofstream(picture) << "BM";
  struct Case {
    const char* Name;
    std::function<void(TWordWriter&)> Operation;
    std::vector<std::string> Calls;
  };
  // The table case places 5 cells in 2 columns, so the table has 3 rows and cell (3, 2) is never
  // written. EndKey(6) moves the selection past the table. A 7 cm picture is 198.4255 points.
  // EndLandscape makes no call, and SaveAs is skipped when the name is empty.
  const Case cases[] = {
      {"title",
       [](TWordWriter& w) { w.Title("PRORAČUN {s}"); },
       {"Sel.Style := -1", "Sel.Font.Reset()", "Sel.Font.Size := 18", "Sel.Font.Bold := true",
        "Sel.Font.Color := 6567967", "Sel.TypeText(\"PRORAČUN σ\")", "Sel.TypeParagraph()",
        "Sel.Font.Reset()"}},
      {"paragraph keeps the style's size and colour",
       [](TWordWriter& w) { w.Paragraph("6@16"); },
       {"Sel.Style := -1", "Sel.Font.Reset()", "Sel.Font.Bold := false", "Sel.TypeText(\"6Ø16\")",
        "Sel.TypeParagraph()", "Sel.Font.Reset()"}},
      {"heading 1",
       [](TWordWriter& w) { w.Heading1("1. Uvod"); },
       {"Sel.Font.Reset()", "Sel.Style := -2", "Sel.TypeText(\"1. Uvod\")", "Sel.TypeParagraph()"}},
      {"heading 2",
       [](TWordWriter& w) { w.Heading2("2.1 Geometrija"); },
       {"Sel.Font.Reset()", "Sel.Style := -3", "Sel.TypeText(\"2.1 Geometrija\")", "Sel.TypeParagraph()"}},
      {"equation",
       [](TWordWriter& w) { w.Equation("{s},Ed {le} f,cd"); },
       {"Sel.Style := -1", "Sel.Font.Reset()", "Sel.ParagraphFormat.LeftIndent := 28.3465",
        "Sel.ParagraphFormat.SpaceAfter := 1", "Sel.Font.Name := \"Cambria\"",
        "Sel.TypeText(\"σ,Ed ≤ f,cd\")", "Sel.TypeParagraph()", "Sel.Font.Reset()",
        "Sel.ParagraphFormat.LeftIndent := 0", "Sel.ParagraphFormat.SpaceAfter := 3"}},
      {"check satisfied",
       [](TWordWriter& w) { w.Check("eta = 0,5", true); },
       {"Sel.Style := -1", "Sel.Font.Reset()", "Sel.Font.Bold := true", "Sel.Font.Color := 24832",
        "Sel.TypeText(\"✔ eta = 0,5\")", "Sel.TypeParagraph()", "Sel.Font.Reset()"}},
      {"check not satisfied",
       [](TWordWriter& w) { w.Check("eta = 4,8", false); },
       {"Sel.Style := -1", "Sel.Font.Reset()", "Sel.Font.Bold := true", "Sel.Font.Color := 192",
        "Sel.TypeText(\"✘ eta = 4,8\")", "Sel.TypeParagraph()", "Sel.Font.Reset()"}},
      {"picture",
       [&](TWordWriter& w) { w.Image(picture, 7.0); },
       {"Sel.Style := -1", "Sel.ParagraphFormat.Alignment := 1",
        "shape := Sel.InlineShapes.AddPicture(\"" + picture + "\", false, true)",
        "shape.LockAspectRatio := -1", "shape.Width := 198.4255", "Sel.TypeParagraph()",
        "Sel.ParagraphFormat.Alignment := 0"}},
      {"missing picture adds nothing", [&](TWordWriter& w) { w.Image(picture + ".nema", 7.0); }, {}},
      {"no picture adds nothing", [](TWordWriter& w) { w.Image("", 16.0); }, {}},
      {"table with a short last row",
       [](TWordWriter& w) {
         w.Table({"A", "{r}", "1", "2", "3"}, 2);
       },
       {"Sel.Style := -1", "Sel.Font.Reset()", "table := Doc.Tables.Add(Sel.Range, 3, 2)",
        "table.Borders.Enable := true", "table.Range.Font.Size := 8",
        "table.Range.ParagraphFormat.SpaceAfter := 0", "table.Cell(1, 1).Range.Text := \"A\"",
        "table.Cell(1, 2).Range.Text := \"ρ\"", "table.Cell(2, 1).Range.Text := \"1\"",
        "table.Cell(2, 2).Range.Text := \"2\"", "table.Cell(3, 1).Range.Text := \"3\"",
        "table.Rows.Item(1).Range.Font.Bold := true",
        "table.Rows.Item(1).Shading.BackgroundPatternColor := 15655900",
        "table.Rows.Item(1).HeadingFormat := true", "table.AutoFitBehavior(1)", "Sel.EndKey(6)",
        "Sel.TypeParagraph()"}},
      {"table without cells adds nothing", [](TWordWriter& w) { w.Table({}, 8); }, {}},
      {"landscape section on a new page",
       [](TWordWriter& w) { w.BeginLandscape(); },
       {"Sel.EndKey(6)", "Sel.InsertBreak(2)", "Doc.Sections.Count",
        "Doc.Sections.Item(2).PageSetup.Orientation := 1"}},
      {"landscape goes on to the end", [](TWordWriter& w) { w.EndLandscape(); }, {}},
      {"page break", [](TWordWriter& w) { w.PageBreak(); }, {"Sel.InsertBreak(7)"}},
      {"save and show",
       [](TWordWriter& w) {
         w.SaveAndShow("/tmp/Zid_1_proracun.docx", "Korvan STM 2.0  |  Zgrada @ 1  |  ZN-1");
       },
       {"Doc.Sections.Item(1).Headers.Item(1).Range.Text := \"Korvan STM 2.0  |  Zgrada Ø 1  |  ZN-1\"",
        "Doc.Sections.Item(1).Headers.Item(1).Range.Font.Size := 8",
        "Doc.Sections.Item(1).Footers.Item(1).PageNumbers.Add(1, true)",
        "Doc.SaveAs(\"/tmp/Zid_1_proracun.docx\")", "WordApp.Visible := true", "WordApp.Activate()"}},
      {"no file name: shown, not saved",
       [](TWordWriter& w) { w.SaveAndShow("", "H"); },
       {"Doc.Sections.Item(1).Headers.Item(1).Range.Text := \"H\"",
        "Doc.Sections.Item(1).Headers.Item(1).Range.Font.Size := 8",
        "Doc.Sections.Item(1).Footers.Item(1).PageNumbers.Add(1, true)", "WordApp.Visible := true",
        "WordApp.Activate()"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CallsOf(c.Operation), c.Calls) << c.Name;
  std::filesystem::remove(picture);
}

// A picture the program handed over in memory is placed though no file holds it; the
// writer names every picture it placed, and no other.
TEST_F(WordWriterTest, PicturesHandedOverArePlacedWithoutTheirFiles) {
  // The hand-over holds the picture in memory while no file exists at that path.
  const std::string inMemory = testing::TempDir() + "kv_word_nema_datoteke.png";
  const THandOver handOver("", {}, {{inMemory, std::make_shared<const std::string>("PNG")}});
  TWordWriter writer;
  Log->Lines.clear();
  writer.Image(inMemory, 16.0);
  writer.Image(inMemory + ".nema", 16.0);
  // Entry 2 follows the Style and Alignment lines. Seven lines in all means the second picture,
  // which is neither handed over nor on disk, added nothing.
  EXPECT_EQ(Log->Lines.at(2), "shape := Sel.InlineShapes.AddPicture(\"" + inMemory + "\", false, true)");
  EXPECT_EQ(Log->Lines.size(), 7u);
  EXPECT_EQ(writer.PlacedPictures(), std::vector<std::string>{inMemory});
}

// 17 cells at 8 per row round up to 3 rows. Cells 9 and 17, "i" and "q", open rows 2 and 3.
TEST_F(WordWriterTest, SeventeenCellsInEightColumnsMakeThreeRows) {
  std::vector<std::string> cells;
  for (char c = 'a'; c < 'a' + 17; ++c)
    cells.emplace_back(1, c);
  const std::vector<std::string> calls = CallsOf([&](TWordWriter& w) { w.Table(cells, 8); });
  std::vector<std::string> texts;
  for (const std::string& line : calls)
    if (line.find(".Range.Text := ") != std::string::npos) texts.push_back(line);
  EXPECT_EQ(calls[2], "table := Doc.Tables.Add(Sel.Range, 3, 8)");
  ASSERT_EQ(texts.size(), 17u);
  EXPECT_EQ(texts[8], "table.Cell(2, 1).Range.Text := \"i\"");
  EXPECT_EQ(texts[16], "table.Cell(3, 1).Range.Text := \"q\"");
}

// Only the header and page numbers are allowed to fail; a failed save ends the
// command before the word processor is shown.
TEST_F(WordWriterTest, HeaderErrorsAreIgnoredSaveErrorsAreNot) {
  // A throw at Headers skips both the header lines and the page-number line, yet the save and the
  // showing still happen.
  Log->FailOn = "Headers";
  EXPECT_EQ(
      CallsOf([](TWordWriter& w) { w.SaveAndShow("a.docx", "H"); }),
      (std::vector<std::string>{"Doc.SaveAs(\"a.docx\")", "WordApp.Visible := true", "WordApp.Activate()"}));
  Log->FailOn = "SaveAs";
  // A SaveAs failure is passed on to the caller. The log ends at the page numbers, so Visible and
  // Activate were never reached.
  EXPECT_THROW(CallsOf([](TWordWriter& w) { w.SaveAndShow("a.docx", "H"); }), TAutoError);
  EXPECT_EQ(Log->Lines.back(), "Doc.Sections.Item(1).Footers.Item(1).PageNumbers.Add(1, true)");
}

TEST_F(WordWriterTest, WithoutWordTheWriterCannotBeCreated) {
  // Registering no factory removes the server; TearDown puts the recorder back afterwards.
  RegisterAutomationServer(kWordProgId, nullptr);
  try {
    TWordWriter writer;
    FAIL() << "created without a server";
  } catch (const TAutoError& e) {
    EXPECT_NE(std::string(e.what()).find("Word.Application"), std::string::npos);
  }
}

// Bytes that are not valid UTF-8 are read as Windows-1250, while valid UTF-8 outside that code
// page is kept as it is.
TEST(WordMarkup, RendersTokensAndKeepsEveryCharacter) {
  struct Case {
    const char* Text;
    const char16_t* Wide;
  };
  const Case cases[] = {
      {"{s},Rd {le} 0,6{x}{n}'{x}f,cd", u"σ,Rd ≤ 0,6·ν'·f,cd"},
      {"6@16 i @14/100", u"6Ø16 i Ø14/100"},
      {"A,s = 12 cm{2}; 30{deg}", u"A,s = 12 cm²; 30°"},
      {"{q} i {} ostaju", u"{q} i {} ostaju"},
      {"{{le}", u"{≤"},
      {"do kraja {le", u"do kraja ≤"},
      {"{S}F", u"ΣF"},
      {"čćšžđ ČĆŠŽĐ", u"čćšžđ ČĆŠŽĐ"},
      {"nosa\xE8 \x8A", u"nosač Š"},  // Windows-1250 bytes of an older file
      {"✓ 日本 😀", u"✓ 日本 😀"},      // outside Windows-1250
      {"", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MarkupToWide(c.Text), c.Wide) << c.Text;
}

TEST(WordMarkup, CentimetresAsPoints) {
  EXPECT_DOUBLE_EQ(CmToPoints(1.0).AsDouble(), 28.3465);
  EXPECT_DOUBLE_EQ(CmToPoints(25.0).AsDouble(), 708.6625);
  // Even zero stays a Double, so the word processor always gets a floating-point value.
  EXPECT_EQ(CmToPoints(0).Kind(), TAutoKind::Double);
}

}  // namespace
}  // namespace kv
