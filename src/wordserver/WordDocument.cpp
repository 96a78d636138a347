/*
 * Builds a new document and edits its main story. The last block of Body is always a paragraph,
 * and it holds the insertion point. Typing adds runs to it. Paragraph ends and section breaks
 * append a new paragraph, and tables go in just before it. A paragraph's EndsSection index ties it
 * to the entry in Sections it closes.
 */
#include "wordserver/WordDocument.h"

namespace kv::word {
namespace {

// 72 points per inch divided by 2.54 cm per inch gives about 28.35 points per cm, so A4's 21 cm is
// about 595.3 points.
constexpr double kPointsPerCm = 72 / 2.54;

// A4, with the margins a new document has.
TPageSetup NewPageSetup() {
  TPageSetup page;
  page.PageWidth = 21.0 * kPointsPerCm;
  page.PageHeight = 29.7 * kPointsPerCm;
  page.TopMargin = page.BottomMargin = page.LeftMargin = page.RightMargin = 2.5 * kPointsPerCm;
  return page;
}

TStyle HeadingStyle(double Size, int Color, double SpaceBefore, double SpaceAfter) {
  TStyle style;
  style.Font.Size = Size;
  style.Font.Bold = true;
  style.Font.Color = Color;
  style.SpaceBefore = SpaceBefore;
  style.Paragraph.SpaceAfter = SpaceAfter;
  return style;
}

// The styles of a new document: Calibri 11 pt with 8 pt after each paragraph, and
// headings in the report's dark blue.
std::array<TStyle, kStyleCount> NewStyles() {
  TStyle normal;
  normal.Font.Name = "Calibri";
  normal.Font.Size = 11;
  normal.Paragraph.SpaceAfter = 8;
  // The order follows TStyleId's values (Normal, Heading1, Heading2). Each colour is red + 256 *
  // green + 65536 * blue, so the first heading's colour prints as hex 1F3864.
  return {normal, HeadingStyle(14, 0x1F + 256 * 0x38 + 65536 * 0x64, 18, 6),  // 1F3864
          HeadingStyle(11.5, 0x2E + 256 * 0x55 + 65536 * 0x97, 12, 3)};       // 2E5597
}

}  // namespace

std::vector<std::string_view> TextParagraphs(std::string_view Text) {
  std::vector<std::string_view> parts;
  while (true) {
    // "a\r\nb\n" yields "a", "b", "". CR LF counts as one break, and a trailing break leaves a
    // last empty text.
    const std::size_t end = Text.find_first_of("\r\n");
    parts.push_back(Text.substr(0, end));
    if (end == std::string_view::npos) return parts;
    const bool crLf = Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n';
    Text.remove_prefix(end + (crLf ? 2 : 1));
  }
}

TTable::TTable(int Rows, int Columns)
    : Rows(Rows),
      Columns(Columns),
      Cells(static_cast<std::size_t>(Rows) * static_cast<std::size_t>(Columns)),
      HeadingRows(static_cast<std::size_t>(Rows), false) {}

TDocument::TDocument(int Number)
    : Number(Number), Styles(NewStyles()), Created(LocalNow()), Modified(Created) {
  Sections.push_back({NewPageSetup(), {}, {}, false});
  Body.emplace_back(TParagraph{});
}

void TDocument::ApplyStyle(TStyleId Style) {
  Current().Style = Style;
  // Direct paragraph formatting is dropped so that the style's formatting shows.
  Current().Format = TParaFormat();
}

void TDocument::TypeText(std::string_view Text) {
  const std::vector<std::string_view> paragraphs = TextParagraphs(Text);
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    // Each text after the first starts a new paragraph; an empty text adds no run, so "\n" alone
    // only ends the paragraph.
    if (i > 0) TypeParagraph();
    if (!paragraphs[i].empty()) Current().Runs.push_back({std::string(paragraphs[i]), Typing, nullptr});
  }
}

void TDocument::TypeParagraph() {
  TParagraph& ended = Current();
  // The mark takes the typing format so that an empty line has the height of the text typed.
  ended.MarkFormat = Typing;
  TParagraph next;
  next.Format = ended.Format;
  next.MarkFormat = Typing;
  // A heading is followed by body text.
  next.Style = TStyleId::Normal;
  Body.emplace_back(std::move(next));
}

void TDocument::AddPicture(std::shared_ptr<TPicture> Picture) {
  Current().Runs.push_back({std::string(), Typing, std::move(Picture)});
}

void TDocument::CloseTypedParagraph() {
  // An empty current paragraph is reused, so no empty paragraph is left behind.
  if (!Current().Runs.empty()) TypeParagraph();
}

void TDocument::InsertSectionBreak() {
  CloseTypedParagraph();
  TParagraph next = Current();
  // This paragraph closes the section that is last until the push below.
  Current().EndsSection = static_cast<int>(Sections.size()) - 1;
  next.PageBreakBefore = false;
  Sections.push_back({Sections.back().Page, {}, {}, false});
  Body.emplace_back(std::move(next));
}

void TDocument::InsertPageBreak() {
  CloseTypedParagraph();
  Current().PageBreakBefore = true;
}

std::shared_ptr<TTable> TDocument::AddTable(int Rows, int Columns) {
  CloseTypedParagraph();
  auto table = std::make_shared<TTable>(Rows, Columns);
  // Inserting before the last block keeps the insertion point's paragraph last, which Current's
  // std::get relies on.
  Body.insert(Body.end() - 1, table);
  return table;
}

}  // namespace kv::word
