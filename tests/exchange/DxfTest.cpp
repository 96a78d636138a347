/*
 * Checks the DXF writer: DxfContent builds the whole file text, and helpers here split it at CR LF
 * into (group code, value) pairs, cut out the ENTITIES section or one table, and collect values by
 * code. The cases compare exact pairs for the empty file, the layer table and each entity kind,
 * text encoding and alignment, Y offsets per drawing and StackedBelowOffset. The DxfFile fixture
 * writes through WriteDxf and SaveExchangeFile in a temporary folder to check replacement, failure
 * messages and that nothing else is left there.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "exchange/KVDxf.h"
#include "exchange/KVExchangeFile.h"
#include "platform/SafeFile.h"

namespace kv {
namespace {

using TPairs = std::vector<std::pair<int, std::string>>;

// Splits at every CR LF; a last piece without CR LF is dropped and recorded as a failure, while an
// empty value line yields an empty string.
std::vector<std::string> SplitCrLf(const std::string& Content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < Content.size()) {
    const std::size_t end = Content.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "content does not end with CR LF";
      break;
    }
    lines.push_back(Content.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// DXF alternates a group-code line and a value line, so an odd line count fails the check and the
// loop then ignores the last line; std::stoi throws if a code line is not a number.
TPairs Pairs(const std::string& Content) {
  const std::vector<std::string> lines = SplitCrLf(Content);
  EXPECT_EQ(lines.size() % 2, 0u);
  TPairs pairs;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
    pairs.emplace_back(std::stoi(lines[i]), lines[i + 1]);
  return pairs;
}

// The pairs of the ENTITIES section, without its opening and closing pairs.
TPairs EntityPairs(const std::vector<const TDrawing*>& Drawings, const std::vector<double>& YOffsets = {}) {
  // Starts after the (2, ENTITIES) pair and stops at the first (0, ENDSEC) after it, so the
  // section's own (0, SECTION) pair never gets in.
  const TPairs all = Pairs(DxfContent(Drawings, YOffsets));
  TPairs out;
  bool inside = false;
  for (const auto& p : all) {
    if (p == std::pair<int, std::string>{2, "ENTITIES"}) {
      inside = true;
      continue;
    }
    if (inside && p == std::pair<int, std::string>{0, "ENDSEC"}) break;
    if (inside) out.push_back(p);
  }
  return out;
}

TPairs EntityPairs(const TDrawing& D) {
  return EntityPairs({&D});
}

// Collects from the first code-2 pair carrying Name up to and including the next (0, ENDTAB); in
// the TABLES section that pair is the table's name, so Section(..., "LAYER") begins with (2,
// LAYER) and holds the layer entries too.
TPairs Section(const TPairs& Pairs, const std::string& Name) {
  TPairs out;
  bool inside = false;
  for (const auto& p : Pairs) {
    if (p.first == 2 && p.second == Name) inside = true;
    if (inside) out.push_back(p);
    if (inside && p.first == 0 && p.second == "ENDTAB") break;
  }
  return out;
}

std::vector<std::string> Values(const TPairs& Pairs, int Code) {
  std::vector<std::string> out;
  for (const auto& p : Pairs)
    if (p.first == Code) out.push_back(p.second);
  return out;
}

// One text at (100, 200) with height 75; the integer alignments are cast straight to the enums.
TPairs TextPairs(const std::string& Text, int HAlign, int VAlign, double Angle) {
  TDrawing d;
  d.AddText(Text, static_cast<THAlign>(HAlign), 100, 200, 75, static_cast<TVAlign>(VAlign), Angle);
  return EntityPairs(d);
}

// The content of a file with no entities, exactly as written.
const char* const kEmptyFile = R"(0
SECTION
2
HEADER
9
$ACADVER
1
AC1009
9
$DWGCODEPAGE
3
ANSI_1250
9
$INSBASE
10
0.0000
20
0.0000
30
0.0000
9
$LTSCALE
40
20.0000
0
ENDSEC
0
SECTION
2
TABLES
0
TABLE
2
LTYPE
70
2
0
LTYPE
2
CONTINUOUS
70
0
3
Solid line
72
65
73
0
40
0.0000
0
LTYPE
2
DASHED
70
0
3
__ __ __ __
72
65
73
2
40
15.0000
49
10.0000
49
-5.0000
0
ENDTAB
0
TABLE
2
LAYER
70
1
0
LAYER
2
0
70
0
62
7
6
CONTINUOUS
0
ENDTAB
0
TABLE
2
STYLE
70
1
0
STYLE
2
STANDARD
70
0
40
0.0000
41
1.0000
50
0.0000
71
0
42
2.5000
3
txt
4

0
ENDTAB
0
ENDSEC
0
SECTION
2
ENTITIES
0
ENDSEC
0
EOF
)";

// Puts a CR before each LF, so the raw string above, written with plain line ends, matches the
// writer's CR LF lines.
std::string WithCrLf(const std::string& Text) {
  std::string out;
  for (char ch : Text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

TEST(Dxf, EmptyDrawingGivesHeaderTablesWithLayerZeroAndEmptyEntities) {
  TDrawing empty;
  EXPECT_EQ(DxfContent({&empty}, {0}), WithCrLf(kEmptyFile));
  // No drawings at all must give the same file as one empty drawing with offset 0.
  EXPECT_EQ(DxfContent({}, {}), WithCrLf(kEmptyFile));
}

TEST(Dxf, LayerTableListsZeroThenFirstUseUpperCasedOverAllDrawings) {
  TDrawing first, second;
  first.Layer = "KOTE";
  first.AddLine(0, 0, 1, 1);
  first.Layer = "TEKST";
  first.AddText("A", THAlign::Left, 0, 0, 10, TVAlign::Baseline, 0);
  first.Layer = "kote";
  first.AddLine(0, 0, 1, 1);
  second.Layer = "Armatura";
  second.AddCircle(false, -1, 0, 0, 5);
  second.Layer = "TEKST";
  second.AddLine(0, 0, 1, 1);

  const TPairs layers = Section(Pairs(DxfContent({&first}, {})), "LAYER");
  // Group 70 of the table is its entry count: layer 0, KOTE and TEKST make 3, the lower-case
  // "kote" adding none.
  EXPECT_EQ(Values(layers, 70).front(), "3");
  EXPECT_EQ(Values(layers, 2), (std::vector<std::string>{"LAYER", "0", "KOTE", "TEKST"}));

  const TPairs both = Pairs(DxfContent({&first, &second}, {}));
  // New layers of a later drawing are appended after those of the first, in order of first use.
  EXPECT_EQ(Values(Section(both, "LAYER"), 2),
            (std::vector<std::string>{"LAYER", "0", "KOTE", "TEKST", "ARMATURA"}));
  const std::vector<std::string> entityLayers = Values(EntityPairs({&first, &second}), 8);
  // Group 8 of each entity carries its layer upper-cased, one per entity in drawing order.
  EXPECT_EQ(entityLayers, (std::vector<std::string>{"KOTE", "TEKST", "KOTE", "ARMATURA", "TEKST"}));
}

TEST(Dxf, LineIsWrittenExactlyAndDashedOnlyCarriesGroupSix) {
  TDrawing d;
  d.Layer = "OTVOR";
  d.Colour = 9;
  d.AddLine(-5, 0, 20, 1.23456);
  d.AddDashedLine(1, 2, 3, 4);
  const TPairs e = EntityPairs(d);
  // Ten pairs take in the whole first line and the opening pair of the dashed one; 1.23456 is
  // written rounded to four decimals as 1.2346.
  const TPairs line(e.begin(), e.begin() + 10);
  EXPECT_EQ(line, (TPairs{{0, "LINE"},
                          {8, "OTVOR"},
                          {62, "9"},
                          {10, "-5.0000"},
                          {20, "0.0000"},
                          {30, "0.0000"},
                          {11, "20.0000"},
                          {21, "1.2346"},
                          {31, "0.0000"},
                          {0, "LINE"}}));
  // The dashed line's group 6 goes between its layer and its colour.
  EXPECT_EQ(TPairs(e.begin() + 9, e.begin() + 13),
            (TPairs{{0, "LINE"}, {8, "OTVOR"}, {6, "DASHED"}, {62, "9"}}));
  EXPECT_EQ(Values(e, 6).size(), 1u);
}

TEST(Dxf, PolylineWritesVerticesClosedFlagAndNoFill) {
  TDrawing d;
  d.Layer = "beton";
  d.Colour = 8;
  d.AddRect(true, 254, 0, 0, 7000, 3000);
  d.AddPolyline({MakePoint(1, 2), MakePoint(3, 4)}, false);
  const TPairs e = EntityPairs(d);
  // AddRect gives a closed polyline: 66 says vertices follow, the head point is 0, and 70 = 1
  // marks it closed.
  const TPairs head(e.begin(), e.begin() + 8);
  EXPECT_EQ(head, (TPairs{{0, "POLYLINE"},
                          {8, "BETON"},
                          {62, "8"},
                          {66, "1"},
                          {10, "0.0000"},
                          {20, "0.0000"},
                          {30, "0.0000"},
                          {70, "1"}}));
  // A head of 8 pairs plus a first vertex of 5 puts the second vertex at pair 13; it is the
  // rectangle's corner (7000, 0).
  const TPairs vertex(e.begin() + 13, e.begin() + 18);
  EXPECT_EQ(vertex, (TPairs{{0, "VERTEX"}, {8, "BETON"}, {10, "7000.0000"}, {20, "0.0000"}, {30, "0.0000"}}));
  EXPECT_EQ(Values(e, 0), (std::vector<std::string>{"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "VERTEX",
                                                    "SEQEND", "POLYLINE", "VERTEX", "VERTEX", "SEQEND"}));
  EXPECT_EQ(Values(e, 70), (std::vector<std::string>{"1", "0"}));
  // One colour per polyline head: vertices carry none, and the fill colour 254 is not written.
  EXPECT_EQ(Values(e, 62).size(), 2u);  // the fill colour is not written
  // SEQEND closes each polyline and carries the layer as its last pair.
  EXPECT_EQ(e.back(), (std::pair<int, std::string>{8, "BETON"}));
}

TEST(Dxf, FilledCircleBecomesWideTwoVertexPolylineOtherCirclesStayCircles) {
  TDrawing d;
  d.Colour = 1;
  d.AddCircle(true, 7, 100, 50, 8);
  const TPairs disc = EntityPairs(d);
  // A filled circle with a fill colour becomes a closed two-vertex polyline: vertices at x ∓ r / 2
  // (96 and 104 for r = 8) joined by bulge-1 half circles, with start and end width 8 = r, so the
  // band reaches from the centre to radius 8. Its colour 62 is the drawing colour 1, not the fill
  // 7.
  EXPECT_EQ(disc, (TPairs{{0, "POLYLINE"}, {8, "0"},       {62, "1"},       {66, "1"},        {10, "0.0000"},
                          {20, "0.0000"},  {30, "0.0000"}, {70, "1"},       {40, "8.0000"},   {41, "8.0000"},
                          {0, "VERTEX"},   {8, "0"},       {10, "96.0000"}, {20, "50.0000"},  {30, "0.0000"},
                          {42, "1.0000"},  {0, "VERTEX"},  {8, "0"},        {10, "104.0000"}, {20, "50.0000"},
                          {30, "0.0000"},  {42, "1.0000"}, {0, "SEQEND"},   {8, "0"}}));

  // Filled without a fill colour, or not filled at all, the circle stays a CIRCLE with its radius
  // as group 40, on layer 0 with colour 7 of a new drawing.
  for (const auto& [filled, fill] : {std::pair{true, -1}, std::pair{false, 7}}) {
    TDrawing c;
    c.AddCircle(filled, fill, 100, 50, 8);
    EXPECT_EQ(EntityPairs(c), (TPairs{{0, "CIRCLE"},
                                      {8, "0"},
                                      {62, "7"},
                                      {10, "100.0000"},
                                      {20, "50.0000"},
                                      {30, "0.0000"},
                                      {40, "8.0000"}}))
        << filled << " " << fill;
  }
}

TEST(Dxf, DiameterSignTextHeightAndWindows1250) {
  const TPairs e = TextPairs("@12 čćšžđ ČĆŠŽĐ", 0, 0, 0);
  // '@' becomes the DXF diameter code %%c, the height 75 is written as 56.25 (0.75 of it), and the
  // Croatian letters become single bytes of the code page named in the header.
  EXPECT_EQ(e, (TPairs{{0, "TEXT"},
                       {8, "0"},
                       {62, "7"},
                       {10, "100.0000"},
                       {20, "200.0000"},
                       {30, "0.0000"},
                       {40, "56.2500"},
                       {1, "%%c12 \xE8\xE6\x9A\x9E\xF0 \xC8\xC6\x8A\x8E\xD0"}}));
}

TEST(Dxf, AlignmentAndAngleGroupsOnlyWhereNeeded) {
  struct Case {
    int hAlign, vAlign;
    double angle;
    const char* h72;  // nullptr: no alignment pairs
    const char* v73;
    const char* a50;  // nullptr: no angle
  };
  // 72 holds the horizontal value as given and 73 the vertical value plus one; both, and the
  // second point 11/21/31, appear only when either alignment is non-zero. An angle of 0.01 is left
  // out while -0.02 is written.
  const Case cases[] = {
      {1, 0, 0, "1", "1", nullptr},
      {0, 1, 0, "0", "2", nullptr},
      {0, 0, 0, nullptr, nullptr, nullptr},
      {2, 2, 0, "2", "3", nullptr},
      {1, 0, 90, "1", "1", "90.0000"},
      {0, 0, 0.01, nullptr, nullptr, nullptr},
      {0, 0, -0.02, nullptr, nullptr, "-0.0200"},
  };
  for (const Case& c : cases) {
    const TPairs e = TextPairs("A", c.hAlign, c.vAlign, c.angle);
    SCOPED_TRACE(testing::Message() << c.hAlign << "/" << c.vAlign << "/" << c.angle);
    EXPECT_EQ(Values(e, 50), c.a50 ? std::vector<std::string>{c.a50} : std::vector<std::string>{});
    if (c.h72 == nullptr) {
      EXPECT_TRUE(Values(e, 72).empty() && Values(e, 73).empty() && Values(e, 11).empty());
      continue;
    }
    // When present, the alignment pairs are the last five of the text: 72, a second point equal to
    // the insertion point, then 73.
    const std::size_t at72 = e.size() - 5;
    EXPECT_EQ(TPairs(e.begin() + static_cast<long>(at72), e.end()),
              (TPairs{{72, c.h72}, {11, "100.0000"}, {21, "200.0000"}, {31, "0.0000"}, {73, c.v73}}));
  }
}

TEST(Dxf, BlankTextsAreSkippedAndControlCharactersDropped) {
  TDrawing d;
  d.AddText("   ", THAlign::Left, 0, 0, 10, TVAlign::Baseline, 0);
  d.AddText(" \t\r\n", THAlign::Centre, 0, 0, 10, TVAlign::Baseline, 0);
  d.AddText("", THAlign::Left, 0, 0, 10, TVAlign::Baseline, 0);
  // Texts of only spaces, tabs, CR and LF, or empty, give no entity at all.
  EXPECT_TRUE(EntityPairs(d).empty());
  d.AddText(" a\r\nb ", THAlign::Left, 0, 0, 10, TVAlign::Baseline, 0);
  // Inside a kept text CR and LF are removed while the spaces on its ends stay.
  EXPECT_EQ(Values(EntityPairs(d), 1), (std::vector<std::string>{" ab "}));
}

TEST(Dxf, OffsetsShiftOnlyYOfTheirDrawing) {
  TDrawing a, b, c;
  for (TDrawing* d : {&a, &b, &c}) {
    d->AddLine(1, 2, 3, 4);
    d->AddPolyline({MakePoint(5, 6)}, false);
    d->AddCircle(false, -1, 7, 8, 1);
    d->AddCircle(true, 7, 9, 10, 2);
    d->AddText("T", THAlign::Centre, 11, 12, 10, TVAlign::Middle, 0);
  }
  const double dy = -4321.5;
  const TPairs plain = EntityPairs(a);
  // Offsets go by drawing index: a by 0, b by dy, and c, past the end of the list, by nothing.
  const TPairs all = EntityPairs({&a, &b, &c}, {0, dy});
  ASSERT_EQ(all.size(), 3 * plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const auto& p = plain[i];
    // A polyline head's 20 pair comes two after its 66 pair; it stays 0 under any offset.
    const bool polylineHead = i >= 2 && plain[i - 2].first == 66;  // its 10/20/30 are always 0
    const bool isY = p.first >= 20 && p.first <= 29 && !polylineHead;
    // The expected Y is formatted with four decimals, like the writer's, so rounding matches
    // exactly.
    const std::string shifted = isY ? FloatToTextPoint(std::stod(p.second) + dy, 4) : p.second;
    EXPECT_EQ(all[i], p);
    EXPECT_EQ(all[plain.size() + i].second, shifted) << "pair " << i << " code " << p.first;
    EXPECT_EQ(all[2 * plain.size() + i], p) << "a drawing past the offsets is not shifted";
  }
}

TEST(Dxf, LowerDrawingIsStackedBelowWithAGapOfFifteenPercentOfItsHeight) {
  TDrawing upper, lower;
  upper.AddLine(0, -500, 100, 2000);
  lower.AddLine(0, 100, 100, 1100);
  // upper bottom -500, gap 0.15 * 1000, lower top 1100 moves to -650
  EXPECT_DOUBLE_EQ(StackedBelowOffset(upper, lower), -500 - 150 - 1100);
}

class DxfFile : public testing::Test {
 protected:
  void SetUp() override {
    // A folder per process and test name, so parallel runs and separate cases do not share files.
    folder_ = std::filesystem::temp_directory_path() /
              ("kv_dxf_test_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    drawing_.Layer = "ARMATURA";
    // One text with '@' and a Croatian letter, so the written bytes go through the same encoding.
    drawing_.AddText("@16 š", THAlign::Left, 0, 0, 75, TVAlign::Baseline, 0);
  }
  void TearDown() override {
    std::error_code ec;
    // Owner rights on the folder are restored first and errors go into ec, so clean-up neither
    // throws nor stops at permissions.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(folder_, ec);
  }
  std::string Path(const std::string& Name) const { return (folder_ / Name).string(); }

  std::filesystem::path folder_;
  TDrawing drawing_;
};

TEST_F(DxfFile, WritesTheContentAndReplacesAnExistingFile) {
  const std::string path = Path("nacrt.dxf");
  std::string error;
  // A file already exists, so WriteDxf must replace its content.
  ASSERT_TRUE(ReplaceFileContent(path, "old", error));
  ASSERT_TRUE(WriteDxf(path, {&drawing_}, {0}, error)) << error;
  std::string bytes;
  ASSERT_TRUE(ReadFileContent(path, bytes, error)) << error;
  EXPECT_EQ(bytes, DxfContent({&drawing_}, {0}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1)
      << "no temporary file is left";
}

TEST_F(DxfFile, MissingFolderOrReadOnlyFileFailsAndLeavesTheFile) {
  std::string error;
  EXPECT_FALSE(WriteDxf(Path("nema/nacrt.dxf"), {&drawing_}, {0}, error));
  // The Croatian message names the path and the reason, and the missing folder is not created.
  EXPECT_EQ(error,
            "Datoteka nije spremljena: " + Path("nema/nacrt.dxf") + " (datoteka ili mapa ne postoji).");
  EXPECT_FALSE(std::filesystem::exists(Path("nema")));

  const std::string path = Path("zasticen.dxf");
  ASSERT_TRUE(ReplaceFileContent(path, "good", error));
  ::chmod(path.c_str(), 0444);
  // With the file made read-only, WriteDxf must fail and the old bytes stay.
  EXPECT_FALSE(WriteDxf(path, {&drawing_}, {0}, error));
  std::string bytes;
  ASSERT_TRUE(ReadFileContent(path, bytes, error)) << error;
  EXPECT_EQ(bytes, "good");

  EXPECT_FALSE(WriteDxf(folder_.string(), {&drawing_}, {0}, error)) << "a folder is not a file";
}

// Content that cannot be built says why in Croatian, and nothing is written.
TEST_F(DxfFile, ContentThatCannotBeBuiltIsAnErrorInCroatian) {
  // Each content function throws instead of returning text; SaveExchangeFile must catch the
  // out-of-memory and disk-full errors and word them in its message.
  const struct {
    std::function<std::string()> Content;
    const char* Reason;
  } cases[] = {
      {[]() -> std::string { throw std::bad_alloc(); }, "nema dovoljno memorije"},
      {[]() -> std::string { throw std::system_error(std::make_error_code(std::errc::no_space_on_device)); },
       "disk je pun"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(SaveExchangeFile(Path("nacrt.dxf"), c.Content, error));
    EXPECT_EQ(error, "Datoteka nije spremljena: " + Path("nacrt.dxf") + " (" + c.Reason + ").");
    // Failing content leaves no file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(Path("nacrt.dxf")));
  }
}

}  // namespace
}  // namespace kv
