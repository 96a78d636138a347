/*
 * Carries out each report-writer call on the word processor through automation, always working at
 * the insertion point Sel. Each call sets the style, resets the font, applies its few overrides,
 * types the text, ends the paragraph and resets again, so no formatting leaks into the next call.
 * The constructor must run first, since it creates the document, Sel, and the page and Normal
 * style settings every later call relies on; SaveAndShow comes last. Text is converted with
 * MarkupToWide, and centimetre sizes go through CmToPoints.
 */
#include <algorithm>
#include <filesystem>

#include "platform/CodePage.h"
#include "platform/HandOver.h"
#include "platform/WordNumbers.h"
#include "report/KVWord.h"

namespace kv {
namespace {

// The word processor's numbers that only the report asks for.
constexpr int kAlignLeft = 0, kAlignCentre = 1;
constexpr int kAutoFitContent = 1;
constexpr int kPageNumberCentre = 1;
constexpr int kTrue = -1;  // a tri-state property's true

// Colours as red + 256 * green + 65536 * blue, those of the HTML page.
constexpr int kTitleColour = 6567967;     // 1F3864
// The bytes read in reverse of the hex: 006100 is red 0, green 0x61 = 97, blue 0, so 97 · 256 =
// 24832.
constexpr int kCheckOkColour = 24832;     // 006100
constexpr int kCheckFailedColour = 192;   // C00000
constexpr int kHeaderShading = 15655900;  // DCE3EE
constexpr int kTitleSize = 18;            // points
constexpr int kTableTextSize = 8;         // points
constexpr int kHeaderTextSize = 8;        // points
constexpr int kBodySize = 10;             // points
constexpr int kBodySpaceAfter = 3;        // points
constexpr int kEquationSpaceAfter = 1;    // points
constexpr double kEquationIndentCm = 1.0;
constexpr char16_t kCheckOkMark = u'\u2714';      // heavy check mark
constexpr char16_t kCheckFailedMark = u'\u2718';  // heavy ballot X

}  // namespace

TWordWriter::TWordWriter() {
  WordApp = CreateAutomationObject(kWordProgId);
  WordApp.Set("Visible", false);
  Doc = WordApp.Get("Documents").Call("Add");
  Sel = WordApp.Get("Selection");
  const TAutoValue pageSetup = Doc.Get("PageSetup");
  pageSetup.Set("TopMargin", CmToPoints(2.0));
  pageSetup.Set("BottomMargin", CmToPoints(2.0));
  pageSetup.Set("LeftMargin", CmToPoints(2.2));
  pageSetup.Set("RightMargin", CmToPoints(1.8));
  const TAutoValue normal = Doc.Get("Styles").Get("Item", {kWordStyleNormal});
  normal.Get("Font").Set("Name", u"Calibri");
  normal.Get("Font").Set("Size", kBodySize);
  normal.Get("ParagraphFormat").Set("SpaceAfter", kBodySpaceAfter);
}

// Size 0 keeps the style's size and a negative Colour keeps the style's colour. The font is reset
// before and after, so Bold and the colour stop at this paragraph.
void TWordWriter::WriteStyledParagraph(const std::string& Text, int Size, bool Bold, int Colour) {
  Sel.Set("Style", kWordStyleNormal);
  Sel.Get("Font").Call("Reset");
  if (Size > 0) Sel.Get("Font").Set("Size", Size);
  Sel.Get("Font").Set("Bold", Bold);
  if (Colour >= 0) Sel.Get("Font").Set("Color", Colour);
  Sel.Call("TypeText", {MarkupToWide(Text)});
  Sel.Call("TypeParagraph");
  Sel.Get("Font").Call("Reset");
}

void TWordWriter::Title(const std::string& Text) {
  WriteStyledParagraph(Text, kTitleSize, true, kTitleColour);
}

// The font is reset before the heading style is applied, so leftovers from the preceding paragraph
// do not override the style's own font.
void TWordWriter::WriteHeading(const std::string& Text, int Style) {
  Sel.Get("Font").Call("Reset");
  Sel.Set("Style", Style);
  Sel.Call("TypeText", {MarkupToWide(Text)});
  Sel.Call("TypeParagraph");
}

void TWordWriter::Heading1(const std::string& Text) {
  WriteHeading(Text, kWordStyleHeading1);
}

void TWordWriter::Heading2(const std::string& Text) {
  WriteHeading(Text, kWordStyleHeading2);
}

void TWordWriter::Paragraph(const std::string& Text) {
  WriteStyledParagraph(Text, 0, false, -1);
}

// Indent and spacing are set before typing and put back after TypeParagraph; otherwise the new
// empty paragraph would keep the 1 cm indent and 1 pt spacing.
void TWordWriter::Equation(const std::string& Text) {
  Sel.Set("Style", kWordStyleNormal);
  Sel.Get("Font").Call("Reset");
  Sel.Get("ParagraphFormat").Set("LeftIndent", CmToPoints(kEquationIndentCm));
  Sel.Get("ParagraphFormat").Set("SpaceAfter", kEquationSpaceAfter);
  Sel.Get("Font").Set("Name", u"Cambria");
  Sel.Call("TypeText", {MarkupToWide(Text)});
  Sel.Call("TypeParagraph");
  Sel.Get("Font").Call("Reset");
  Sel.Get("ParagraphFormat").Set("LeftIndent", 0);
  Sel.Get("ParagraphFormat").Set("SpaceAfter", kBodySpaceAfter);
}

void TWordWriter::Check(const std::string& Text, bool Ok) {
  Sel.Set("Style", kWordStyleNormal);
  Sel.Get("Font").Call("Reset");
  Sel.Get("Font").Set("Bold", true);
  Sel.Get("Font").Set("Color", Ok ? kCheckOkColour : kCheckFailedColour);
  // Mark and text are typed in one call, so the mark takes the same bold colour.
  std::u16string line(1, Ok ? kCheckOkMark : kCheckFailedMark);
  line += u' ';
  line += MarkupToWide(Text);
  Sel.Call("TypeText", {line});
  Sel.Call("TypeParagraph");
  Sel.Get("Font").Call("Reset");
}

void TWordWriter::Image(const std::string& FileName, double WidthCm) {
  // A picture that is not there was not painted or saved, which its writer has
  // reported; the report goes on without it rather than failing a second time, and
  // the caller sees it missing from PlacedPictures. One the program handed over in
  // memory is there even when its file could not be written.
  std::error_code ec;
  if (FileName.empty() || (!HandedOverFile(FileName) && !std::filesystem::is_regular_file(FileName, ec)))
    return;
  // Centring applies only to the picture's paragraph; alignment returns to left after
  // TypeParagraph so following text is not centred.
  Sel.Set("Style", kWordStyleNormal);
  Sel.Get("ParagraphFormat").Set("Alignment", kAlignCentre);
  // The picture is not linked to its file and is saved with the document. With the aspect ratio
  // locked, setting Width scales the height as well.
  const TAutoValue shape = Sel.Get("InlineShapes").Call("AddPicture", {Utf8ToUtf16(FileName), false, true});
  shape.Set("LockAspectRatio", kTrue);
  shape.Set("Width", CmToPoints(WidthCm));
  Sel.Call("TypeParagraph");
  Sel.Get("ParagraphFormat").Set("Alignment", kAlignLeft);
  Placed.push_back(FileName);
}

void TWordWriter::Table(const std::vector<std::string>& Cells, int Columns) {
  const int columns = std::max(Columns, 1);
  const int n = static_cast<int>(Cells.size());
  // Rows round up: 10 cells in 4 columns give 3 rows, with the last two cells left empty. No cells
  // means no table.
  const int rows = (n + columns - 1) / columns;
  if (rows == 0) return;
  Sel.Set("Style", kWordStyleNormal);
  Sel.Get("Font").Call("Reset");
  const TAutoValue table = Doc.Get("Tables").Call("Add", {Sel.Get("Range"), rows, columns});
  table.Get("Borders").Set("Enable", true);
  table.Get("Range").Get("Font").Set("Size", kTableTextSize);
  table.Get("Range").Get("ParagraphFormat").Set("SpaceAfter", 0);
  // Word counts rows and cells from 1, so cell (r, c) holds Cells[(r-1)·columns + c-1].
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c) {
      const int i = (r - 1) * columns + (c - 1);
      if (i < n)
        table.Get("Cell", {r, c}).Get("Range").Set("Text", MarkupToWide(Cells[static_cast<std::size_t>(i)]));
    }
  const TAutoValue header = table.Get("Rows").Get("Item", {1});
  header.Get("Range").Get("Font").Set("Bold", true);
  header.Get("Shading").Set("BackgroundPatternColor", kHeaderShading);
  // HeadingFormat repeats the first row on each page the table spans.
  header.Set("HeadingFormat", true);
  table.Call("AutoFitBehavior", {kAutoFitContent});
  // The table is added at Sel's range. Moving to the end of the document and starting a paragraph
  // puts later text below the table instead of inside it.
  Sel.Call("EndKey", {kWordUnitStory});
  Sel.Call("TypeParagraph");
}

void TWordWriter::BeginLandscape() {
  Sel.Call("EndKey", {kWordUnitStory});
  Sel.Call("InsertBreak", {kWordSectionBreakNextPage});
  const TAutoValue sections = Doc.Get("Sections");
  // The count is passed straight back as the index, which picks the section the break just
  // created.
  const TAutoValue last = sections.Get("Count");
  sections.Get("Item", {last}).Get("PageSetup").Set("Orientation", kWordLandscape);
}

void TWordWriter::PageBreak() {
  Sel.Call("InsertBreak", {kWordPageBreak});
}

void TWordWriter::SaveAndShow(const std::string& FileName, const std::string& HeaderText) {
  // Only header and page-number errors are swallowed; a failing SaveAs below still raises.
  try {
    const TAutoValue section = Doc.Get("Sections").Get("Item", {1});
    const TAutoValue header = section.Get("Headers").Get("Item", {kWordHeaderFooterPrimary}).Get("Range");
    header.Set("Text", MarkupToWide(HeaderText));
    header.Get("Font").Set("Size", kHeaderTextSize);
    section.Get("Footers")
        .Get("Item", {kWordHeaderFooterPrimary})
        .Get("PageNumbers")
        .Call("Add", {kPageNumberCentre, true});
  } catch (const TAutoError&) {
    // A header or page numbers the word processor will not take are no reason to
    // lose the report: the document is saved without them, as the header promises.
  }
  if (!FileName.empty()) Doc.Call("SaveAs", {Utf8ToUtf16(FileName)});
  // The document is shown only after the save, if there is one, so it never appears before it is
  // written.
  WordApp.Set("Visible", true);
  WordApp.Call("Activate");
}

}  // namespace kv
