/*
 * Checks the plain-text and HTML report writers by running the same operations through each and
 * comparing the lines they hold. TTextWriter appends indented plain lines to a vector the caller
 * owns and writes nothing for pictures, page layout or breaks. THtmlWriter keeps its own Lines,
 * which start with an 11-line page head, so the tests compare only what comes after it. The
 * HtmlSave fixture gives each test its own temporary folder, named by process id and test name,
 * and deletes it afterwards, so SaveToFile's bytes and its failure path can be checked on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/SafeFile.h"
#include "report/KVReportCore.h"

namespace kv {
namespace {

using Lines = std::vector<std::string>;

// Shared by the text and HTML table tests: cells are read row by row, Columns to a row, and the
// first row is the header.
struct TableCase {
  const char* name;
  std::vector<std::string> cells;
  int columns;
  Lines expected;
};

// Every operation once, with markup in the texts.
void WriteEveryOperation(TReportWriter& w) {
  w.Title("PRORAČUN ZIDNOG NOSAČA");
  w.Heading1("1. Uvod i metoda proračuna");
  w.Heading2("2.1 Geometrija");
  w.Paragraph("Projekt: A & B");
  w.Equation("{s},Ed = 1,25 {le} 2,5");
  w.Check("{e} = 0,5", true);
  w.Check("{e} = 1,2", false);
  // An empty file name yields nothing in either writer; for the other two pictures the HTML keeps
  // only the file's base name, for both the backslash path and the slash path.
  w.Image("", 7.0);
  w.Image("C:\\Temp\\KorvanSTM\\kv_armatura.bmp", 25);
  w.Image("/tmp/KorvanSTM/kv_logo.bmp", 7.0);
  w.BeginLandscape();
  w.EndLandscape();
  w.PageBreak();
}

TEST(TextWriter, EveryOperation) {
  Lines lines;
  TTextWriter w(lines);
  WriteEveryOperation(w);
  // Underlines are as long as the text in characters, not bytes: "PRORAČUN ZIDNOG NOSAČA" is 22
  // and the upper-cased heading is 26. Paragraphs are indented by 2, equations by 6 and checks by
  // 3.
  const Lines expected = {
      "PRORAČUN ZIDNOG NOSAČA",     std::string(22, '='), "",
      "1. UVOD I METODA PRORAČUNA", std::string(26, '-'), "",
      "  2.1 Geometrija",           "  Projekt: A & B",   "      s,Ed = 1,25 <= 2,5",
      "   [OK] eta = 0,5",          "   [!!] eta = 1,2",
  };
  EXPECT_EQ(lines, expected);
}

TEST(TextWriter, AppendsToWhatTheListHolds) {
  // The writer only appends, so a second writer on the same vector continues after the first one's
  // line.
  Lines lines = {"prije"};
  TTextWriter w(lines);
  w.Paragraph("prvi");
  TTextWriter again(lines);
  again.Paragraph("drugi");
  EXPECT_EQ(lines, (Lines{"prije", "  prvi", "  drugi"}));
}

TEST(TextWriter, TableWidensColumnsToLongestCellCountingCharacters) {
  Lines lines;
  TTextWriter w(lines);
  w.Table(
      {"Oznaka", "Opis", "Vrijednost", "x,o / y,o", "položaj donjeg lijevog kuta otvora", "4300 / 900 mm"},
      3);
  // Each column is as wide as its longest cell plus a two-space gap, and the last column is not
  // padded: 9+2 + 34+2 + 10 = 57 after the 3-space indent. The rule matches the header line, not
  // the longer data row.
  const std::string header = "   Oznaka     Opis                                Vrijednost";
  const Lines expected = {
      header,
      "   " + std::string(57, '-'),
      "   x,o / y,o  položaj donjeg lijevog kuta otvora  4300 / 900 mm",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(Utf8Length(lines[1]), Utf8Length(header));
}

TEST(TextWriter, TableRendersCellsAndKeepsShortLastRow) {
  // The last row may be short, a header without data rows still gets its rule, an empty list
  // writes nothing, and 0 columns is read as 1.
  const TableCase cases[] = {
      {"short last row",
       {"A", "B", "C", "{s},Rd", "@12"},
       3,
       {"   A     B     C", "   -------------", "   s,Rd  fi12"}},
      {"column without cells", {"A", "B"}, 4, {"   A  B", "   ----"}},
      {"empty header", {"", "", "x", "y"}, 2, {"", "   ", "   x  y"}},
      {"empty list", {}, 3, {}},
      {"column count below 1 taken as 1", {"A", "BB"}, 0, {"   A", "   -", "   BB"}},
  };
  for (const TableCase& c : cases) {
    Lines lines;
    TTextWriter w(lines);
    w.Table(c.cells, c.columns);
    EXPECT_EQ(lines, c.expected) << c.name;
  }
}

// The head declares windows-1250, and the report's characters are written to fit it. Landscape
// begin and end add no line, and a page break becomes an empty paragraph that starts a new page.
TEST(HtmlWriter, PageHeadThenOneLinePerOperation) {
  THtmlWriter w;
  ASSERT_EQ(w.Lines.size(), 11u);
  EXPECT_EQ(w.Lines[0],
            "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">");
  EXPECT_EQ(w.Lines[6], ".eq{font-family:\"Cambria Math\",\"Times New Roman\",serif;margin-left:1cm;}");
  EXPECT_EQ(w.Lines[10], "</style></head><body>");
  WriteEveryOperation(w);
  const Lines body(w.Lines.begin() + 11, w.Lines.end());
  const Lines expected = {
      "<p class=\"title\">PRORAČUN ZIDNOG NOSAČA</p>",
      "<h1>1. Uvod i metoda proračuna</h1>",
      "<h2>2.1 Geometrija</h2>",
      "<p>Projekt: A &amp; B</p>",
      "<p class=\"eq\">&#963;,Ed = 1,25 &#8804; 2,5</p>",
      "<p class=\"ok\">&#10004; &#951; = 0,5</p>",
      "<p class=\"ng\">&#10008; &#951; = 1,2</p>",
      "<p style=\"text-align:center\"><img src=\"kv_armatura.bmp\" style=\"width:25.0cm\"></p>",
      "<p style=\"text-align:center\"><img src=\"kv_logo.bmp\" style=\"width:7.0cm\"></p>",
      "<p style=\"page-break-before:always\"></p>",
  };
  EXPECT_EQ(body, expected);
}

// Header cells go in th, the rest in td, and a short last row gets only its own cells; markup and
// escaping apply to every cell.
TEST(HtmlWriter, Tables) {
  const TableCase cases[] = {
      {"header and short last row",
       {"Poz", "@ [mm]", "1", "2<3", "2"},
       2,
       {"<table>", "<tr><th>Poz</th><th>&Oslash; [mm]</th></tr>", "<tr><td>1</td><td>2&lt;3</td></tr>",
        "<tr><td>2</td></tr>", "</table>"}},
      {"empty list", {}, 4, {"<table>", "</table>"}},
  };
  for (const TableCase& c : cases) {
    THtmlWriter w;
    w.Table(c.cells, c.columns);
    EXPECT_EQ(Lines(w.Lines.begin() + 11, w.Lines.end()), c.expected) << c.name;
  }
}

class HtmlSave : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("kv_report_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

// SaveToFile appends the closing line to Lines and writes each line with CRLF in the single-byte
// code page. The byte search proves that the letters were not written as UTF-8, and that {deg} was
// written as an entity.
TEST_F(HtmlSave, WritesWindows1250LinesWithCrLf) {
  THtmlWriter w;
  w.Paragraph("Građevina: čćšžđ {deg}");
  const std::string path = (folder_ / "izvjestaj.html").string();
  std::string error;
  ASSERT_TRUE(w.SaveToFile(path, error)) << error;
  EXPECT_EQ(w.Lines.back(), "</body></html>");
  std::string bytes;
  ASSERT_TRUE(ReadFileContent(path, bytes, error)) << error;
  std::string expected;
  for (const std::string& line : w.Lines)
    expected += line + "\r\n";
  EXPECT_EQ(Cp1250ToUtf8(bytes), expected);
  EXPECT_NE(bytes.find("<p>Gra\xF0"
                       "evina: \xE8\xE6\x9A\x9E\xF0 &#176;</p>\r\n"),
            std::string::npos);
}

// A save into a missing folder fails with a reason and leaves Lines as they were, so no closing
// line has been added yet.
TEST_F(HtmlSave, FailureKeepsLinesAndSaysWhy) {
  THtmlWriter w;
  w.Paragraph("tekst");
  const Lines before = w.Lines;
  const std::string missing = (folder_ / "nema" / "izvjestaj.html").string();
  std::string error;
  EXPECT_FALSE(w.SaveToFile(missing, error));
  EXPECT_NE(error.find("nije spremljena"), std::string::npos) << error;
  EXPECT_EQ(w.Lines, before);
  // The same writer still saves a complete page elsewhere, closed once.
  const std::string good = (folder_ / "izvjestaj.html").string();
  ASSERT_TRUE(w.SaveToFile(good, error)) << error;
  std::string bytes;
  ASSERT_TRUE(ReadFileContent(good, bytes, error)) << error;
  // The file ends with the paragraph followed by exactly one closing line, so the failed attempt
  // did not add a second one.
  EXPECT_EQ(bytes.size() - bytes.rfind("<p>tekst</p>"),
            std::string("<p>tekst</p>\r\n</body></html>\r\n").size());
}

}  // namespace
}  // namespace kv
