// The document the built-in word processor keeps: paragraphs, tables and inline
// pictures in the main story, with the insertion point always at its end; sections
// with page setup, header and page numbers; the Normal and heading styles; and the
// Office Open XML package built from it. Lengths in points, colours as Word colour
// values (red + 256 * green + 65536 * blue), texts UTF-8.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Clock.h"

namespace kv::word {

constexpr int kColorAutomatic = -16777216;  // the text colour the reader chooses

// Direct character formatting; an unset field comes from the paragraph's style.
struct TCharFormat {
  std::optional<std::string> Name;
  std::optional<double> Size;
  std::optional<bool> Bold;
  std::optional<int> Color;
};

enum class TAlignment { Left = 0, Centre = 1, Right = 2, Justify = 3 };

// Direct paragraph formatting; an unset field comes from the style.
struct TParaFormat {
  std::optional<double> LeftIndent;
  std::optional<double> SpaceAfter;
  std::optional<TAlignment> Alignment;
};

enum class TStyleId { Normal = 0, Heading1 = 1, Heading2 = 2 };
constexpr int kStyleCount = 3;

struct TStyle {
  TCharFormat Font;
  TParaFormat Paragraph;
  double SpaceBefore = 0;
};

// An inline picture: PNG bytes and the size shown.
struct TPicture {
  std::string Png;
  double Width = 0, Height = 0;
  bool LockAspectRatio = false;
};

// Text with one formatting, or one picture.
struct TRun {
  std::string Text;
  TCharFormat Format;
  std::shared_ptr<TPicture> Picture;
};

struct TParagraph {
  TStyleId Style = TStyleId::Normal;
  TParaFormat Format;
  std::vector<TRun> Runs;
  TCharFormat MarkFormat;  // formatting of the paragraph mark (the empty line's height)
  bool PageBreakBefore = false;
  int EndsSection = -1;  // the section this paragraph closes, -1 inside a section
};

struct TCell {
  std::string Text;  // CR or LF separate paragraphs of the cell
  TCharFormat Font;
  TParaFormat Paragraph;
  std::optional<int> Shading;  // background colour
};

enum class TAutoFit { Fixed = 0, Content = 1, Window = 2 };

struct TTable {
  TTable(int Rows, int Columns);
  // Row and Column count from 1.
  TCell& Cell(int Row, int Column) { return Cells[Index(Row, Column)]; }
  const TCell& Cell(int Row, int Column) const { return Cells[Index(Row, Column)]; }
  std::size_t Index(int Row, int Column) const {
    return static_cast<std::size_t>((Row - 1) * Columns + Column - 1);
  }

  int Rows, Columns;
  std::vector<TCell> Cells;  // row by row
  std::vector<bool> HeadingRows;
  bool Borders = false;
  TAutoFit AutoFit = TAutoFit::Fixed;
};

enum class TOrientation { Portrait = 0, Landscape = 1 };

struct TPageSetup {
  double PageWidth, PageHeight;
  double TopMargin, BottomMargin, LeftMargin, RightMargin;
  TOrientation Orientation = TOrientation::Portrait;
  double TextWidth() const { return PageWidth - LeftMargin - RightMargin; }
};

// The primary header or footer of a section. A section that defines neither keeps
// those of the section before it.
struct THeaderFooter {
  bool Defined = false;
  std::string Text;
  TCharFormat Font;
  TParaFormat Paragraph;
  std::optional<TAlignment> PageNumbers;
};

struct TSection {
  TPageSetup Page;
  THeaderFooter Header, Footer;
  bool NoNumberOnFirstPage = false;
};

using TBlock = std::variant<TParagraph, std::shared_ptr<TTable>>;

class TDocument {
 public:
  // An empty Normal paragraph on an A4 portrait page with the Normal style of a new
  // document, made now; Number names it ("Dokument1") until it is saved.
  explicit TDocument(int Number);

  // The paragraph that holds the insertion point, always the last block.
  TParagraph& Current() { return std::get<TParagraph>(Body.back()); }
  // The paragraph takes the style's formatting in place of its own.
  void ApplyStyle(TStyleId Style);
  // Appends text with the typing format; CR, LF or CR LF end the paragraph.
  void TypeText(std::string_view Text);
  // Ends the paragraph; the next one keeps its formatting and takes the style that
  // follows a heading.
  void TypeParagraph();
  void AddPicture(std::shared_ptr<TPicture> Picture);
  // A new section on a new page with the page setup of the one before.
  void InsertSectionBreak();
  // What follows starts a new page.
  void InsertPageBreak();
  // A table before the insertion point's paragraph, inside the last section.
  std::shared_ptr<TTable> AddTable(int Rows, int Columns);

  int Number;
  std::vector<TBlock> Body;
  std::vector<TSection> Sections;
  std::array<TStyle, kStyleCount> Styles;
  TCharFormat Typing;    // direct formatting of the text typed next
  std::string FullName;  // the file last saved to, empty before
  // The package's properties: title and creator as the program handed them over for
  // the file saved to (empty when it did not), made and last saved when.
  std::string Title, Creator;
  TLocalTime Created, Modified;

 private:
  // Text already typed into the current paragraph goes on in a paragraph of its own.
  void CloseTypedParagraph();
};

// The paragraph texts of Text, which CR, LF or CR LF separate; one empty text for an
// empty Text.
std::vector<std::string_view> TextParagraphs(std::string_view Text);

// The .docx package of the document. False with a Croatian Error when the package
// cannot be assembled.
[[nodiscard]] bool BuildDocx(const TDocument& Doc, std::string& Bytes, std::string& Error);

}  // namespace kv::word
