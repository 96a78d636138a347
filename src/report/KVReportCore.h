// Calculation report: the writer interface with its inline markup for Greek letters,
// mathematical signs and the bar diameter sign, the plain-text and HTML writers, and
// the report of one designed beam. Texts are UTF-8; report numbers carry a decimal
// comma whatever the regional setting; picture widths are centimetres.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "design/KVTypes.h"

namespace kv {

class TTrussModel;
class TReinfDesign;
struct TLoadCombination;
struct TTieDesign;
enum class TMemberKind : std::uint8_t;

// One output medium of the report. The operations append in call order; texts may
// carry markup, which each writer renders for its medium.
class TReportWriter {
 public:
  virtual void Title(const std::string& Text) = 0;
  virtual void Heading1(const std::string& Text) = 0;
  virtual void Heading2(const std::string& Text) = 0;
  virtual void Paragraph(const std::string& Text) = 0;
  virtual void Equation(const std::string& Text) = 0;
  // A verification line, satisfied (Ok) or not.
  virtual void Check(const std::string& Text, bool Ok) = 0;
  // A centred picture from a picture file (BMP or PNG) scaled to WidthCm; an empty
  // name means none.
  virtual void Image(const std::string& FileName, double WidthCm) = 0;
  // Cells row by row, the header row first; the list is not kept. A column count
  // below 1 is taken as 1.
  virtual void Table(const std::vector<std::string>& Cells, int Columns) = 0;
  virtual void BeginLandscape() {}
  virtual void EndLandscape() {}
  virtual void PageBreak() {}
  virtual ~TReportWriter() = default;
};

// Widths at which the report places its pictures, in centimetres.
inline constexpr double kReportLogoCm = 7.0;
inline constexpr double kReportGeometryCm = 16.0;
inline constexpr double kReportStmCm = 16.5;
inline constexpr double kReportReinforcementCm = 25.0;  // on a landscape page
// The height the reinforcement sheet may take on its landscape A4 page: the text area (21 cm
// less the margins of 2 cm) less the room of the chapter heading above it.
inline constexpr double kReportReinforcementHeightCm = 21.0 - 2 * 2.0 - 2.2;

// The strut-and-tie model picture of a load combination other than K1, by its name ("K3").
struct TCombinationPicture {
  std::string Name;
  std::string Path;
};

// Paths of the report's bitmaps; an empty path leaves the picture out.
struct TReportImages {
  std::string Logo;
  std::string Geometry;
  std::string StmModel;  // K1
  std::string Reinforcement;
  // The other combinations that govern a tie group, in their order; none with one combination.
  std::vector<TCombinationPicture> OtherStmModels = {};
};

// One piece of report text: a run of text between markup, the diameter sign "@", or
// a token "{name}" with its name (Text) and the code point it stands for.
enum class TMarkupKind { Run, Diameter, Token };
struct TMarkupPiece {
  TMarkupKind Kind = TMarkupKind::Run;
  std::string_view Text;
  char32_t Code = 0;
};

// Cuts report text into markup pieces, the one reading of the markup every writer
// renders from. A run ends before each "@" and "{"; a "{" that opens no token is a
// run of its own, and the text after it is read on as text. An unclosed brace takes
// the rest of the text as the token's name.
class TMarkupScanner {
 public:
  explicit TMarkupScanner(std::string_view Text) : Text(Text) {}
  // The next piece; false at the end of the text.
  bool Next(TMarkupPiece& Piece);

 private:
  std::string_view Text;
  std::size_t Pos = 0;
};

// Renders the markup: tokens "{name}" and the diameter sign "@", as plain-text
// substitutes (Plain) or as HTML with every other character escaped.
std::string RenderMarkup(std::string_view Text, bool Plain);
// The Unicode code point a token name stands for; 0 for a name that is no token.
char32_t MarkupCode(std::string_view Name);
// The plain-text substitute of a token name; any other name is returned as it is.
std::string MarkupPlain(std::string_view Name);
// One character for an HTML page in Windows-1250: the four markup-significant
// characters as entities, a character the code page cannot hold as a numeric
// reference, any other character as UTF-8.
std::string HtmlEscape(char32_t Ch);
// Fixed point with Decimals digits after a decimal comma, no thousands separator.
std::string ReportNumber(int Decimals, double Value);

// Plain text appended to a list of lines owned by the caller, which the writer
// neither clears nor frees. Table widths and underlines count characters.
class TTextWriter : public TReportWriter {
 public:
  explicit TTextWriter(std::vector<std::string>& Lines) : Lines(Lines) {}

  void Title(const std::string& Text) override;
  void Heading1(const std::string& Text) override;
  void Heading2(const std::string& Text) override;
  void Paragraph(const std::string& Text) override;
  void Equation(const std::string& Text) override;
  void Check(const std::string& Text, bool Ok) override;
  void Image(const std::string& FileName, double WidthCm) override;
  void Table(const std::vector<std::string>& Cells, int Columns) override;

  std::vector<std::string>& Lines;
};

// An HTML page built in memory: the page head with its style sheet at creation, one
// element per operation, and SaveToFile to close and write it.
class THtmlWriter : public TReportWriter {
 public:
  THtmlWriter();

  void Title(const std::string& Text) override;
  void Heading1(const std::string& Text) override;
  void Heading2(const std::string& Text) override;
  void Paragraph(const std::string& Text) override;
  void Equation(const std::string& Text) override;
  void Check(const std::string& Text, bool Ok) override;
  void Image(const std::string& FileName, double WidthCm) override;
  void Table(const std::vector<std::string>& Cells, int Columns) override;
  void PageBreak() override;

  // Appends the closing line and writes the Windows-1250 bytes of the lines, each
  // ended by CR LF, replacing FileName only once the new page is complete. On
  // failure false with a Croatian Error; any existing file and Lines stay as they
  // were before the call.
  [[nodiscard]] bool SaveToFile(const std::string& FileName, std::string& Error);

  std::vector<std::string> Lines;
};

// The indices into Design.Combinations of the combinations other than K1 that give the
// force of some tie group, in their order; none with one combination.
std::vector<std::size_t> GoverningOtherCombinations(const TReinfDesign& Design);

// "K2: promjenjivo opterećenje lijevo od sredine raspona": a combination's name and where
// it puts the variable loads.
std::string CombinationTitle(const TLoadCombination& Combination, const TKVInput& Input);

// Writes the whole report of a finished design of solved models.
void WriteCalculationReport(TReportWriter& Writer, const TReinfDesign& Design, const TReportImages& Images);
// Appends one table row to the cell list.
void AddCells(std::vector<std::string>& List, std::initializer_list<std::string> Cells);
// "horizontalni", "vertikalni" or "kosi" for a member kind.
std::string KindName(TMemberKind Kind);
// The section of one tie group; Number is its section number ("7.1").
void WriteTieGroup(TReportWriter& Writer, const TTieDesign& Tie, const TKVMaterial& Material,
                   const std::string& Number);

}  // namespace kv
