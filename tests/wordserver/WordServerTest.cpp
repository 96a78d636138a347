/*
 * Drives the built-in word-processor automation server through late-bound Get, Set and Call on
 * automation values, the way the report writer does. Each test then saves the document and reads
 * the .docx parts back through libzip and pugixml to check the XML. The fixture registers the
 * built-in server in place of whatever was registered and replaces the document opener with a
 * recorder. It also gives each test a folder of its own for the process and starts it with one new
 * document and its selection. Bitmaps are built in memory as input, and PNG parts are decoded back
 * to pixels for comparison.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempFolderSupport.h"
#include "platform/Automation.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/HandOver.h"
#include "platform/SafeFile.h"
#include "platform/System.h"
#include "wordserver/DocxParts.h"
#include "wordserver/WordServer.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::DocxPart;

// A Windows bitmap of Width x Height pixels, 24 or 32 bits, bottom up or top down,
// each pixel's colour from Colour(x, y) as 0xRRGGBB.
std::string Bitmap(int Width, int Height, int Bits, bool TopDown,
                   const std::function<std::uint32_t(int, int)>& Colour) {
  // Bitmap rows are padded to a multiple of four bytes: 3 pixels at 24 bits give (72 + 31) / 32 *
  // 4 = 12 bytes, 9 used and 3 padding; at 32 bits the same width needs no padding.
  const int stride = (Width * Bits + 31) / 32 * 4;
  // 54 bytes of headers: a 14-byte file header and a 40-byte info header, followed directly by the
  // pixel rows.
  std::string b(54 + static_cast<std::size_t>(stride * Height), '\0');
  auto put = [&b](std::size_t At, std::uint32_t V, int Size) {
    for (int i = 0; i < Size; ++i)
      b[At + static_cast<std::size_t>(i)] = static_cast<char>((V >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  // Little-endian header fields: file size at 2, pixel offset at 10, info header size at 14, width
  // at 18, height at 22 (negative for top-down), one plane at 26, bits per pixel at 28; every
  // other field, compression included, stays zero.
  put(2, static_cast<std::uint32_t>(b.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(Width), 4);
  put(22, static_cast<std::uint32_t>(TopDown ? -Height : Height), 4);
  put(26, 1, 2);
  put(28, static_cast<std::uint32_t>(Bits), 2);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      // A bottom-up bitmap stores the picture's top row last, so row y of the picture goes to
      // stored row Height - 1 - y.
      const int row = TopDown ? y : Height - 1 - y;
      const std::size_t at = 54 + static_cast<std::size_t>(row * stride + x * Bits / 8);
      // Only three bytes are written per pixel; at 32 bits the fourth byte keeps its zero.
      put(at, Colour(x, y), 3);  // little-endian 0xRRGGBB: blue, green, red
    }
  return b;
}

// Pixels of a PNG as 0xRRGGBB, row by row, with its size.
std::vector<std::uint32_t> PngPixels(const std::string& Png, int& Width, int& Height) {
  // Uses libpng's simplified reader; on any failure it returns an empty vector and leaves Width
  // and Height as the caller set them.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint32_t> pixels;
  if (!png_image_begin_read_from_memory(&image, Png.data(), Png.size())) return pixels;
  // Asking for RGB makes libpng convert whatever the PNG holds into 3 bytes per pixel, and a row
  // stride of 0 packs the rows with no gaps.
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return pixels;
  Width = static_cast<int>(image.width);
  Height = static_cast<int>(image.height);
  // The bound i + 2 < size keeps a short buffer from being read past its end when three bytes are
  // packed into one value.
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    pixels.push_back(static_cast<std::uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]));
  return pixels;
}

class WordServerTest : public testing::Test {
 protected:
  // Registering nullptr returns the server that was registered, which TearDown puts back. The
  // opener records each path and returns OpenerWorks, so a test can make showing a document fail;
  // its Error text only matters then.
  void SetUp() override {
    Previous = RegisterAutomationServer(kWordProgId, nullptr);
    RegisterBuiltInWordServer();
    PreviousOpener = SetDocumentOpener([this](const std::string& Path, std::string& Error) {
      Opened.push_back(Path);
      Error = "otvaranje isključeno";
      return OpenerWorks;
    });
    // The process id in the folder name keeps test processes that run side by side out of each
    // other's folders.
    Dir = fs::path(testing::TempDir()) / ("kv_word_server_" + std::to_string(::getpid()));
    fs::create_directories(Dir);
    App = CreateAutomationObject(kWordProgId);
    Doc = App.Get("Documents").Call("Add");
    Sel = App.Get("Selection");
  }
  // readonly.docx gets its owner permissions back first so remove_all can delete it; ec swallows
  // errors for files a test never made.
  void TearDown() override {
    RegisterAutomationServer(kWordProgId, Previous);
    SetDocumentOpener(PreviousOpener);
    RemoveProgramTempFiles();
    fs::permissions(Dir / "readonly.docx", fs::perms::owner_all, ec);
    fs::remove_all(Dir, ec);
  }

  std::string File(const std::string& Name) const { return (Dir / Name).string(); }

  // The document saved and read back.
  std::string Saved() {
    const std::string path = File("saved.docx");
    Doc.Call("SaveAs", {Utf8ToUtf16(path)});
    std::string bytes, error;
    EXPECT_TRUE(ReadFileContent(path, bytes, error)) << error;
    return bytes;
  }

  // A part that is missing or not XML fails the test without stopping it and yields an empty
  // document, so later lookups find nothing.
  pugi::xml_document Xml(const std::string& Docx, const char* Part) {
    pugi::xml_document xml;
    EXPECT_TRUE(xml.load_string(DocxPart(Docx, Part).c_str())) << Part;
    return xml;
  }

  TAutoServer Previous;
  TDocumentOpener PreviousOpener;
  std::vector<std::string> Opened;
  bool OpenerWorks = true;
  fs::path Dir;
  std::error_code ec;
  TAutoValue App, Doc, Sel;
};

// Every case must throw TAutoError, and its message must contain the class and member as
// "Class.Member", so a report writer's error points at the call. Style -4 and break 3 are refused
// here, while style -2 and break 2 are used successfully by later tests. Colour 0x1000000 is one
// past the 24-bit range.
TEST_F(WordServerTest, UnknownMembersAndUnsuitableArgumentsRaiseNamingTheMember) {
  struct Case {
    const char* Name;
    std::function<void()> Call;
    const char* Named;
  };
  const Case cases[] = {
      {"unknown method", [&] { App.Call("Quit"); }, "Application.Quit"},
      {"unknown property", [&] { Sel.Get("Font").Set("Italic", true); }, "Font.Italic"},
      {"unknown member of a document", [&] { Doc.Call("Close"); }, "Document.Close"},
      {"unknown member of the insertion point", [&] { Sel.Get("Range").Set("Text", u"x"); }, "Range.Text"},
      {"method without its argument", [&] { Sel.Call("TypeText"); }, "Selection.TypeText"},
      {"text where a number belongs", [&] { Sel.Get("Font").Set("Size", u"10"); }, "Font.Size"},
      {"style that does not exist", [&] { Sel.Set("Style", -4); }, "Selection.Style"},
      {"value written to a method", [&] { Sel.Set("TypeParagraph", 1); }, "Selection.TypeParagraph"},
      {"section that does not exist", [&] { Doc.Get("Sections").Get("Item", {2}); }, "Sections.Item"},
      {"colour out of range", [&] { Sel.Get("Font").Set("Color", 0x1000000); }, "Font.Color"},
      {"margins wider than the page", [&] { Doc.Get("PageSetup").Set("LeftMargin", 600.0); },
       "PageSetup.LeftMargin"},
      {"unsupported break", [&] { Sel.Call("InsertBreak", {3}); }, "Selection.InsertBreak"},
      {"table at no insertion point",
       [&] {
         Doc.Get("Tables").Call("Add", {Doc, 1, 1});
       },
       "Tables.Add"},
  };
  // A call that returns normally is a failure of its own; the message check only runs for calls
  // that threw.
  for (const Case& c : cases) {
    try {
      c.Call();
      ADD_FAILURE() << c.Name << ": no error";
    } catch (const TAutoError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Named), std::string::npos) << c.Name << ": " << e.what();
    }
  }
  // Member names are matched as the word processor does, whatever their case.
  EXPECT_NO_THROW(Sel.Call("typeparagraph"));
}

// A read-only file with old content, a missing folder and a folder in the file's place must each
// make SaveAs throw.
TEST_F(WordServerTest, FailedSaveRaisesAndLeavesTheOldFile) {
  const std::string readOnly = File("readonly.docx");
  std::string error;
  ASSERT_TRUE(ReplaceFileContent(readOnly, "stari sadržaj", error));
  fs::permissions(readOnly, fs::perms::owner_read);
  fs::create_directories(Dir / "mapa.docx");
  struct Case {
    const char* Name;
    std::string Path;
  };
  const Case cases[] = {
      {"folder that does not exist", File("nema/izvjestaj.docx")},
      {"read-only file", readOnly},
      {"a folder in the file's place", File("mapa.docx")},
  };
  Sel.Call("TypeText", {u"novi tekst"});
  for (const Case& c : cases)
    EXPECT_THROW(Doc.Call("SaveAs", {Utf8ToUtf16(c.Path)}), TAutoError) << c.Name;
  std::string kept;
  ASSERT_TRUE(ReadFileContent(readOnly, kept, error)) << error;
  EXPECT_EQ(kept, "stari sadržaj");
  // The missing folder must not be created on the way. Only readonly.docx and mapa.docx may be
  // left in Dir, which shows no temporary file of a failed save stayed behind.
  EXPECT_FALSE(fs::exists(Dir / "nema"));
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 2)
      << "temporary files left";
}

// Activate only shows the document once Visible is set. An unsaved document is shown as a copy in
// the program's private temporary folder, and a saved one as its own file. A failing opener makes
// Activate throw.
TEST_F(WordServerTest, ShownWhenVisibleAndActivated) {
  App.Call("Activate");
  EXPECT_TRUE(Opened.empty()) << "shown while invisible";

  // Never saved: a copy in the temporary folder is shown.
  Sel.Call("TypeText", {u"nesačuvano"});
  App.Set("Visible", true);
  App.Call("Activate");
  ASSERT_EQ(Opened.size(), 1u);
  std::string folder, copy, error;
  ASSERT_TRUE(ProgramTempFolder(folder, error)) << error;
  EXPECT_EQ(fs::path(Opened[0]).parent_path(), folder);
  EXPECT_TRUE(test::PrivateFolder(folder));
  ASSERT_TRUE(ReadFileContent(Opened[0], copy, error)) << error;
  EXPECT_NE(DocxPart(copy, "word/document.xml").find("nesačuvano"), std::string::npos);
  // The copy belongs to the program's temporary files, so removing them deletes it.
  RemoveProgramTempFiles();
  EXPECT_FALSE(fs::exists(Opened[0]));

  const std::string saved = File("izvjestaj.docx");
  Doc.Call("SaveAs", {Utf8ToUtf16(saved)});
  App.Call("Activate");
  ASSERT_EQ(Opened.size(), 2u);
  EXPECT_EQ(Opened[1], saved);

  OpenerWorks = false;
  EXPECT_THROW(App.Call("Activate"), TAutoError);
}

// The copy of an unsaved document goes into a fresh private folder of the run, never
// into or through a KorvanSTM that someone else put into the temporary folder, and
// goes with that folder at the end.
TEST_F(WordServerTest, AnUnsavedDocumentNeverGoesIntoAPreCreatedSharedFolder) {
  Sel.Call("TypeText", {u"nesačuvano"});
  App.Set("Visible", true);
  test::TScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  for (const test::THostileKind kind : {test::THostileKind::OthersFolder, test::THostileKind::Link}) {
    SCOPED_TRACE(test::HostileName(kind));
    const fs::path temp = Dir / "tmp", elsewhere = Dir / "elsewhere";
    fs::create_directory(temp);
    test::MakeHostileKorvanStm(kind, temp, elsewhere);
    const auto shared = test::TreeRecord(temp / "KorvanSTM");
    test::TScopedEnv tmp("TMPDIR", temp.string());
    Opened.clear();
    App.Call("Activate");
    ASSERT_EQ(Opened.size(), 1u);
    const fs::path folder = fs::path(Opened[0]).parent_path();
    EXPECT_EQ(folder.parent_path(), temp);
    EXPECT_EQ(test::RunFolders(temp), std::vector<fs::path>{folder});
    EXPECT_TRUE(test::PrivateFolder(folder));
    EXPECT_TRUE(fs::is_regular_file(Opened[0]));
    RemoveProgramTempFiles();
    EXPECT_EQ(test::TreeRecord(temp / "KorvanSTM"), shared);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_TRUE(test::RunFolders(temp).empty());
    fs::permissions(temp / "KorvanSTM", fs::perms::owner_all, ec);
    fs::remove_all(temp);
    fs::remove_all(elsewhere);
  }
  // Where no private folder can be made, showing the document fails, naming the folder.
  test::TScopedEnv tmp("TMPDIR", "/proc");
  Opened.clear();
  try {
    App.Call("Activate");
    ADD_FAILURE() << "no error";
  } catch (const TAutoError& e) {
    EXPECT_NE(std::string(e.what()).find("Privremena mapa programa ne može se stvoriti u /proc ("),
              std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(Opened.empty());
}

// The calls of the report's writer build the document they describe.
TEST_F(WordServerTest, DocumentHoldsWhatWasTyped) {
  Doc.Get("PageSetup").Set("LeftMargin", 62.3623);
  Doc.Get("Styles").Get("Item", {-1}).Get("Font").Set("Size", 10);
  Sel.Set("Style", -2);
  Sel.Call("TypeText", {u"1. Uvod"});
  Sel.Call("TypeParagraph");
  // Colour 192 has only its low byte set and comes out as C00000, so the low byte is red. Shading
  // 15655900 is 0xEEE3DC and comes out as DCE3EE the same way.
  Sel.Get("Font").Set("Color", 192);
  Sel.Get("Font").Set("Bold", true);
  // Controls XML cannot carry vanish; a tab stays a tab; characters beyond the
  // basic plane and outside Windows-1250 stay.
  Sel.Call("TypeText", {u"\u2718 a\u0001b\tσ ≤ 😀\uFFFF"});
  Sel.Call("TypeParagraph");
  const TAutoValue table = Doc.Get("Tables").Call("Add", {Sel.Get("Range"), 2, 2});
  table.Get("Cell", {1, 1}).Get("Range").Set("Text", u"Ø");
  table.Get("Rows").Get("Item", {1}).Set("HeadingFormat", true);
  table.Get("Rows").Get("Item", {1}).Get("Shading").Set("BackgroundPatternColor", 15655900);
  // Break 2 starts a new section: the test finds two w:sectPr. Sections.Count then indexes the
  // last section, which is turned to landscape.
  Sel.Call("InsertBreak", {2});
  Doc.Get("Sections").Get("Item", {Doc.Get("Sections").Get("Count")}).Get("PageSetup").Set("Orientation", 1);
  Sel.Call("TypeText", {u"položeno"});
  const TAutoValue first = Doc.Get("Sections").Get("Item", {1});
  first.Get("Headers").Get("Item", {1}).Get("Range").Set("Text", u"Korvan STM 2.0  |  P  |  E");
  first.Get("Headers").Get("Item", {1}).Get("Range").Get("Font").Set("Size", 8);
  // With {1, true}, the footer's page number field is centred and the first page is numbered too,
  // so no w:titlePg appears; compare FirstPageWithoutNumber's {2, false}.
  first.Get("Footers").Get("Item", {1}).Get("PageNumbers").Call("Add", {1, true});

  const std::string docx = Saved();
  const pugi::xml_document document = Xml(docx, "word/document.xml");
  const pugi::xml_node body = document.child("w:document").child("w:body");
  // Concatenates every w:t under the node in document order, so runs split by formatting or tabs
  // read as one string.
  auto text = [](pugi::xml_node N) {
    std::string t;
    for (pugi::xpath_node r : N.select_nodes(".//w:t"))
      t += r.node().text().get();
    return t;
  };
  const pugi::xml_node heading = body.child("w:p");
  EXPECT_STREQ(heading.child("w:pPr").child("w:pStyle").attribute("w:val").value(), "Heading1");
  EXPECT_EQ(text(heading), "1. Uvod");
  const pugi::xml_node check = heading.next_sibling("w:p");
  EXPECT_EQ(text(check), "✘ abσ ≤ 😀");
  EXPECT_TRUE(check.select_node("w:r/w:tab"));
  EXPECT_STREQ(check.select_node("w:r/w:rPr/w:color").node().attribute("w:val").value(), "C00000");
  const pugi::xml_node tbl = body.child("w:tbl");
  EXPECT_EQ(text(tbl.child("w:tr").child("w:tc")), "Ø");
  EXPECT_TRUE(tbl.select_node("w:tr[1]/w:trPr/w:tblHeader"));
  EXPECT_FALSE(tbl.select_node("w:tr[2]/w:trPr/w:tblHeader"));
  EXPECT_STREQ(tbl.select_node("w:tr[1]/w:tc/w:tcPr/w:shd").node().attribute("w:fill").value(), "DCE3EE");
  // The portrait section ends at the break, the landscape one at the end.
  const pugi::xpath_node_set sections = body.select_nodes(".//w:sectPr");
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_STREQ(sections[0].node().child("w:pgMar").attribute("w:left").value(), "1247");
  EXPECT_FALSE(sections[0].node().child("w:pgSz").attribute("w:orient"));
  EXPECT_STREQ(sections[1].node().child("w:pgSz").attribute("w:orient").value(), "landscape");
  EXPECT_EQ(sections[1].parent(), body);
  EXPECT_EQ(text(body.last_child().previous_sibling()), "položeno");
  // Header and centred page numbers belong to the first section; the second keeps them.
  EXPECT_TRUE(sections[0].node().child("w:headerReference"));
  EXPECT_FALSE(sections[1].node().child("w:headerReference"));
  const pugi::xml_document header = Xml(docx, "word/header1.xml");
  EXPECT_EQ(text(header.child("w:hdr")), "Korvan STM 2.0  |  P  |  E");
  // Font size 8 on the header range is stored as 16 half-points.
  EXPECT_STREQ(header.select_node("//w:r/w:rPr/w:sz").node().attribute("w:val").value(), "16");
  const pugi::xml_document footer = Xml(docx, "word/footer1.xml");
  EXPECT_STREQ(footer.select_node("//w:fldSimple").node().attribute("w:instr").value(), " PAGE ");
  EXPECT_STREQ(footer.select_node("//w:pPr/w:jc").node().attribute("w:val").value(), "center");
  EXPECT_FALSE(sections[0].node().child("w:titlePg"));
  const pugi::xml_document styles = Xml(docx, "word/styles.xml");
  EXPECT_STREQ(
      styles.select_node("//w:style[@w:styleId='Normal']/w:rPr/w:sz").node().attribute("w:val").value(),
      "20");
}

// Page numbers left off the first page: that page gets a footer without the number
// and the same header as the others.
TEST_F(WordServerTest, FirstPageWithoutNumber) {
  // With {2, false}, the first section gets w:titlePg and two header references. The first-page
  // header is a byte-identical copy, the numbered footer is right-aligned, and the first-page
  // footer has no PAGE field.
  const TAutoValue first = Doc.Get("Sections").Get("Item", {1});
  first.Get("Headers").Get("Item", {1}).Get("Range").Set("Text", u"Zaglavlje");
  first.Get("Footers").Get("Item", {1}).Get("PageNumbers").Call("Add", {2, false});
  const std::string docx = Saved();
  const pugi::xml_document document = Xml(docx, "word/document.xml");
  const pugi::xml_node section = document.select_node("//w:body/w:sectPr").node();
  EXPECT_TRUE(section.child("w:titlePg"));
  EXPECT_EQ(section.select_nodes("w:headerReference").size(), 2u);
  EXPECT_EQ(DocxPart(docx, "word/header1.xml"), DocxPart(docx, "word/header2.xml"));
  EXPECT_STREQ(Xml(docx, "word/footer1.xml").select_node("//w:pPr/w:jc").node().attribute("w:val").value(),
               "right");
  EXPECT_FALSE(Xml(docx, "word/footer2.xml").select_node("//w:fldSimple"));
}

TEST_F(WordServerTest, PicturesArePngAtTheirWidthWithTheirAspect) {
  // 3 pixels make rows that need padding; the colours tell rows and channels apart.
  auto colour = [](int x, int y) { return static_cast<std::uint32_t>(0x102030 * (x + 1) + 0x400000 * y); };
  const std::string bottomUp = File("a.bmp"), topDown = File("b.bmp"), png = File("c.png"),
                    other = File("d.gif");
  std::string error;
  ASSERT_TRUE(ReplaceFileContent(bottomUp, Bitmap(3, 2, 24, false, colour), error));
  ASSERT_TRUE(ReplaceFileContent(topDown, Bitmap(3, 2, 32, true, colour), error));
  ASSERT_TRUE(ReplaceFileContent(other, "GIF89a", error));

  struct Case {
    const char* Name;
    std::string Path;
    bool Lock;
  };
  const Case cases[] = {{"24-bit bottom-up bitmap", bottomUp, true},
                        {"32-bit top-down bitmap", topDown, false}};
  for (const Case& c : cases) {
    // LockAspectRatio -1 locks and 0 unlocks, as the expected extents below show; each picture is
    // then set 30 pt wide.
    const TAutoValue shape = Sel.Get("InlineShapes").Call("AddPicture", {Utf8ToUtf16(c.Path), false, true});
    shape.Set("LockAspectRatio", c.Lock ? -1 : 0);
    shape.Set("Width", 30.0);
  }
  // Bytes that are neither a bitmap nor a PNG are refused, and so is a file that does not exist.
  EXPECT_THROW(Sel.Get("InlineShapes").Call("AddPicture", {Utf8ToUtf16(other), false, true}), TAutoError);
  EXPECT_THROW(Sel.Get("InlineShapes").Call("AddPicture", {Utf8ToUtf16(File("nema.bmp"))}), TAutoError);

  const std::string docx = Saved();
  for (const char* part : {"word/media/image1.png", "word/media/image2.png"}) {
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = PngPixels(DocxPart(docx, part), width, height);
    // Both bitmaps must come out as 3 x 2 PNGs with the same pixels in reading order, whatever
    // their bit depth and row order.
    ASSERT_EQ(pixels.size(), 6u) << part;
    EXPECT_EQ(width, 3);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(pixels[static_cast<std::size_t>(y * 3 + x)], colour(x, y)) << part << " " << x << "," << y;
  }
  // Locked: 30 pt wide and 20 pt high as 3 by 2 pixels; unlocked: the height stays
  // that of 2 pixels at 96 per inch (1.5 pt).
  const pugi::xml_document document = Xml(docx, "word/document.xml");
  const pugi::xpath_node_set extents = document.select_nodes("//wp:inline/wp:extent");
  ASSERT_EQ(extents.size(), 2u);
  // Extents are in EMU, 12700 per point: 30 pt is 381000. Locked, 3 by 2 pixels gives 20 pt of
  // height, which is 254000. Unlocked, 2 pixels at 96 per inch give 1.5 pt, which is 19050.
  EXPECT_STREQ(extents[0].node().attribute("cx").value(), "381000");
  EXPECT_STREQ(extents[0].node().attribute("cy").value(), "254000");
  EXPECT_STREQ(extents[1].node().attribute("cx").value(), "381000");
  EXPECT_STREQ(extents[1].node().attribute("cy").value(), "19050");

  // A PNG goes in as it is.
  std::string pngBytes = DocxPart(docx, "word/media/image1.png");
  ASSERT_TRUE(ReplaceFileContent(png, pngBytes, error));
  Sel.Get("InlineShapes").Call("AddPicture", {Utf8ToUtf16(png)});
  EXPECT_EQ(DocxPart(Saved(), "word/media/image3.png"), pngBytes);
}

// Title and creator as handed over for the file the document is saved to; made when
// it was added, modified when saved, both in UTC.
TEST_F(WordServerTest, PropertiesAsHandedOverWithTheTimesMadeAndSaved) {
  // The first fixed time applies to the document added next, and the second to the save. The
  // expected UTC times are each one hour before these local times; the first crosses into the
  // previous day.
  SetFixedLocalTime(TLocalTime{2025, 1, 2, 0, 15, 0, 60});
  Doc = App.Get("Documents").Call("Add");
  SetFixedLocalTime(TLocalTime{2025, 1, 2, 9, 45, 31, 60});
  const std::string path = File("saved.docx");
  std::string docx;
  {
    // The hand-over's title and creator apply to saves to its path only while it is in scope. The
    // title's ampersand and quotes are read back intact, so they were escaped in the XML.
    const THandOver handOver(path, {"Zgrada & \"Centar\" - ZN-1", "Korvan STM 2.0"}, {});
    docx = Saved();
  }
  SetFixedLocalTime(std::nullopt);
  const pugi::xml_document core = Xml(docx, "docProps/core.xml");
  const pugi::xml_node properties = core.child("cp:coreProperties");
  EXPECT_STREQ(properties.child_value("dc:title"), "Zgrada & \"Centar\" - ZN-1");
  EXPECT_STREQ(properties.child_value("dc:creator"), "Korvan STM 2.0");
  EXPECT_STREQ(properties.child_value("cp:lastModifiedBy"), "Korvan STM 2.0");
  EXPECT_STREQ(properties.child_value("dcterms:created"), "2025-01-01T23:15:00Z");
  EXPECT_STREQ(properties.child_value("dcterms:modified"), "2025-01-02T08:45:31Z");
  EXPECT_STREQ(Xml(docx, "docProps/app.xml").child("Properties").child_value("Application"),
               "Korvan STM 2.0");
  // The core and app property parts must be reachable through the package relations and the
  // content types, not just present in the archive.
  const std::string relations = DocxPart(docx, "_rels/.rels"), types = DocxPart(docx, "[Content_Types].xml");
  EXPECT_NE(relations.find("relationships/metadata/core-properties\" Target=\"docProps/core.xml\""),
            std::string::npos);
  EXPECT_NE(types.find("\"/docProps/app.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
                       "extended-properties+xml\""),
            std::string::npos);

  // Saved under another name, nothing was handed over for it.
  const pugi::xml_document bare = Xml(Saved(), "docProps/core.xml");
  EXPECT_FALSE(bare.child("cp:coreProperties").child("dc:title"));
  EXPECT_TRUE(bare.child("cp:coreProperties").child("dcterms:modified"));
}

// A picture handed over in memory goes in under its name, before any file of that name
// and where there is none.
TEST_F(WordServerTest, PicturesHandedOverInMemoryComeBeforeTheirFiles) {
  // Returns a colour function that paints every pixel the same, so each picture is told apart by
  // its first pixel.
  auto colour = [](std::uint32_t Colour) { return [Colour](int, int) { return Colour; }; };
  const std::string onDisk = File("slika.bmp"), nowhere = File("nema.bmp");
  std::string error;
  ASSERT_TRUE(ReplaceFileContent(onDisk, Bitmap(2, 2, 24, false, colour(0xFF0000)), error));
  {
    // In memory, the picture for onDisk is green while the file holds red, and the path nowhere
    // has only an in-memory blue picture. The images are numbered in the order they were added:
    // green, blue, then red from the file once the hand-over has ended.
    const THandOver handOver(
        File("saved.docx"), {},
        {{onDisk, std::make_shared<const std::string>(Bitmap(2, 2, 24, false, colour(0x00FF00)))},
         {nowhere, std::make_shared<const std::string>(Bitmap(2, 2, 24, false, colour(0x0000FF)))}});
    Sel.Get("InlineShapes").Call("AddPicture", {Utf8ToUtf16(onDisk)});
    Sel.Get("InlineShapes").Call("AddPicture", {Utf8ToUtf16(nowhere)});
  }
  // The hand-over is over: the file again.
  Sel.Get("InlineShapes").Call("AddPicture", {Utf8ToUtf16(onDisk)});
  // Without the hand-over, the path nowhere has no picture at all.
  EXPECT_THROW(Sel.Get("InlineShapes").Call("AddPicture", {Utf8ToUtf16(nowhere)}), TAutoError);
  const std::string docx = Saved();
  const std::uint32_t expected[] = {0x00FF00, 0x0000FF, 0xFF0000};
  for (int i = 0; i < 3; ++i) {
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels =
        PngPixels(DocxPart(docx, "word/media/image" + std::to_string(i + 1) + ".png"), width, height);
    ASSERT_EQ(pixels.size(), 4u) << i;
    EXPECT_EQ(pixels[0], expected[i]) << i;
  }
}

// Pages do not split what belongs together: calculation lines (indented) keep with
// the next paragraph, headings through their style, and table rows stay whole.
TEST_F(WordServerTest, CalculationLinesKeepWithTheNextParagraphAndRowsStayWhole) {
  Sel.Call("TypeText", {u"Uvod"});
  Sel.Call("TypeParagraph");
  // Only the paragraph typed with a left indent must get w:keepNext. The indent is set back to 0
  // before the next paragraph, which must not get it.
  Sel.Get("ParagraphFormat").Set("LeftIndent", 28.3465);
  Sel.Call("TypeText", {u"F = 1 kN"});
  Sel.Call("TypeParagraph");
  Sel.Get("ParagraphFormat").Set("LeftIndent", 0);
  Sel.Call("TypeText", {u"✔ η = 0,5"});
  Sel.Call("TypeParagraph");
  const TAutoValue table = Doc.Get("Tables").Call("Add", {Sel.Get("Range"), 3, 2});
  table.Get("Rows").Get("Item", {1}).Set("HeadingFormat", true);

  const std::string docx = Saved();
  const pugi::xml_document document = Xml(docx, "word/document.xml");
  const pugi::xpath_node_set paragraphs = document.select_nodes("//w:body/w:p");
  ASSERT_GE(paragraphs.size(), 3u);
  EXPECT_FALSE(paragraphs[0].node().select_node("w:pPr/w:keepNext"));
  EXPECT_TRUE(paragraphs[1].node().select_node("w:pPr/w:keepNext"));
  EXPECT_FALSE(paragraphs[2].node().select_node("w:pPr/w:keepNext"));
  // Each of the three table rows is marked cantSplit, while only the first row, the one given
  // HeadingFormat, repeats as a header.
  EXPECT_EQ(document.select_nodes("//w:tr/w:trPr/w:cantSplit").size(), 3u);
  EXPECT_EQ(document.select_nodes("//w:tr/w:trPr/w:tblHeader").size(), 1u);
  const pugi::xml_document styles = Xml(docx, "word/styles.xml");
  for (const char* heading : {"Heading1", "Heading2"})
    EXPECT_TRUE(
        styles.select_node(("//w:style[@w:styleId='" + std::string(heading) + "']/w:pPr/w:keepNext").c_str()))
        << heading;
}

// A picture too tall for its page fills the text height below the heading that keeps
// with it; the empty paragraph after it, ending the document, takes no line.
TEST_F(WordServerTest, APictureTooTallFillsThePageBelowItsHeading) {
  const std::string tall = File("visoka.bmp");
  std::string error;
  // A 2 x 6 picture locked to 400 pt wide would be 1200 pt high, more than the page's text height
  // of (29.7 - 5) * 72 / 2.54, about 700 pt. It must therefore shrink, keeping height = 3 * width.
  ASSERT_TRUE(ReplaceFileContent(tall, Bitmap(2, 6, 24, false, [](int, int) { return 0u; }), error));
  Sel.Set("Style", -2);
  Sel.Call("TypeText", {u"11. Nacrt armature"});
  Sel.Call("TypeParagraph");
  const TAutoValue shape = Sel.Get("InlineShapes").Call("AddPicture", {Utf8ToUtf16(tall)});
  shape.Set("LockAspectRatio", -1);
  shape.Set("Width", 400.0);
  Sel.Call("TypeParagraph");

  const pugi::xml_document document = Xml(Saved(), "word/document.xml");
  const pugi::xml_node extent = document.select_node("//wp:inline/wp:extent").node();
  constexpr double kEmuPerPoint = 12700;
  const double width = extent.attribute("cx").as_double() / kEmuPerPoint;
  const double height = extent.attribute("cy").as_double() / kEmuPerPoint;
  const double textHeight = (29.7 - 2 * 2.5) * 72 / 2.54;  // A4 with a new document's margins
  EXPECT_NEAR(height, 3 * width, 0.01);
  // A heading line and its spacing above (14 pt type: some 40 pt), the picture's line
  // below: the picture takes the rest.
  EXPECT_LT(height, textHeight - 40);
  EXPECT_GT(height, textHeight - 60);
  // The element just before the body's final w:sectPr holds the picture, so the empty paragraph
  // typed after it adds no line of its own.
  const pugi::xml_node last = document.select_node("//w:body/w:sectPr").node().previous_sibling();
  EXPECT_TRUE(last.select_node(".//wp:inline"));
}

// Columns fitted to their content: where not every line fits, the column whose cells
// would wrap most gets its line, and the others their longest words.
TEST_F(WordServerTest, ColumnsFitTheirContentWhereItMattersMost) {
  // With 200 pt margins on each side, 195.3 pt of text width is left, too little for every cell's
  // text on one line.
  Doc.Get("PageSetup").Set("LeftMargin", 200.0);
  Doc.Get("PageSetup").Set("RightMargin", 200.0);  // 195.3 pt of text width
  const TAutoValue table = Doc.Get("Tables").Call("Add", {Sel.Get("Range"), 4, 2});
  table.Get("Range").Get("Font").Set("Size", 8);
  table.Get("Cell", {1, 1}).Get("Range").Set("Text", u"Oznaka štapa u modelu");
  table.Get("Cell", {1, 2}).Get("Range").Set("Text", u"Grupa");
  for (int r = 2; r <= 4; ++r) {
    table.Get("Cell", {r, 1}).Get("Range").Set("Text", u"1-2");
    table.Get("Cell", {r, 2}).Get("Range").Set("Text", u"glavna donja zatega");
  }
  // AutoFitBehavior 1 fits the columns to their content.
  table.Call("AutoFitBehavior", {1});

  const pugi::xml_document document = Xml(Saved(), "word/document.xml");
  const pugi::xpath_node_set grid = document.select_nodes("//w:tblGrid/w:gridCol");
  ASSERT_EQ(grid.size(), 2u);
  // Grid widths are in twips, so dividing by 20 gives points.
  const double first = grid[0].node().attribute("w:w").as_double() / 20;
  const double second = grid[1].node().attribute("w:w").as_double() / 20;
  EXPECT_NEAR(first + second, 195.3, 0.1);
  // The three group names on one line: 81.3 pt of 8 pt DejaVu Sans (measured), with
  // 5.4 pt of padding on either side.
  EXPECT_GT(second, 81.3 + 2 * 5.4);
  EXPECT_GT(first, 40);  // "Oznaka" and "modelu" still fit
}

}  // namespace
}  // namespace kv
