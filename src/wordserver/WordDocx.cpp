// The Office Open XML package of a document: the XML parts through pugixml, the
// container through libzip, all in memory.
#include <zip.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "platform/CodePage.h"
#include "platform/SystemError.h"
#include "wordserver/WordDocument.h"

namespace kv::word {
namespace {

constexpr char kWordNs[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr char kRelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char kDrawingNs[] = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
constexpr char kGraphicNs[] = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr char kPictureNs[] = "http://schemas.openxmlformats.org/drawingml/2006/picture";
constexpr char kPackageRelNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr char kRelTypeBase[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr char kContentTypeBase[] = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
constexpr char kCorePropertiesNs[] =
    "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
constexpr char kCorePropertiesRelType[] =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";

constexpr double kTwipsPerPoint = 20;
constexpr double kEmuPerPoint = 12700;
constexpr double kHeaderDistance = 35.4;  // points from the page edge to the header and footer (1.25 cm)
constexpr double kCellPadding = 5.4;      // points left and right inside a table cell
// Texts are measured with the widths of DejaVu Sans, the widest face readers put in
// Calibri's place where it is missing, so that what fits there fits in Calibri too.
// A bold character is that much wider.
constexpr double kBoldWidening = 1.12;
constexpr double kWordAllowance = 0.5;  // ems added to a column's longest word against rounding
constexpr double kLineHeight = 1.22;    // a line's height in ems of its font (Calibri's; DejaVu Sans 1.16)
// Below a picture on its line: the descent of the paragraph's font and its space
// after, in points, so that a picture filling its page leaves its line there.
constexpr double kPictureLineExtra = 8;
// Share of the text height a picture keeps whatever paragraphs before it keep with it
// (a long chain of them is broken across pages by the reader anyway).
constexpr double kPictureLeastHeightShare = 0.5;
constexpr int kZipTextLevel = 1;  // the XML parts are small; the fastest deflate level will do

std::string Twips(double Points) {
  return std::to_string(std::lround(Points * kTwipsPerPoint));
}

std::string ColourHex(int Color) {
  if (Color == kColorAutomatic) return "auto";
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
  return hex;
}

pugi::xml_node Valued(pugi::xml_node Parent, const char* Name, const std::string& Value) {
  pugi::xml_node node = Parent.append_child(Name);
  node.append_attribute("w:val") = Value.c_str();
  return node;
}

void Attributes(pugi::xml_node Node, std::initializer_list<std::pair<const char*, std::string>> List) {
  for (const auto& [name, value] : List)
    Node.append_attribute(name) = value.c_str();
}

pugi::xml_node Root(pugi::xml_document& Xml, const char* Name) {
  pugi::xml_node declaration = Xml.append_child(pugi::node_declaration);
  Attributes(declaration, {{"version", "1.0"}, {"encoding", "UTF-8"}, {"standalone", "yes"}});
  return Xml.append_child(Name);
}

std::string XmlBytes(const pugi::xml_document& Xml) {
  struct TStringWriter : pugi::xml_writer {
    std::string Bytes;
    void write(const void* Data, std::size_t Size) override {
      Bytes.append(static_cast<const char*>(Data), Size);
    }
  } writer;
  Xml.save(writer, "", pugi::format_raw | pugi::format_no_declaration | pugi::format_skip_control_chars,
           pugi::encoding_utf8);
  return std::move(writer.Bytes);
}

bool HasAny(const TCharFormat& F) {
  return F.Name || F.Size || F.Bold || F.Color;
}

void AddRunProperties(pugi::xml_node Parent, const TCharFormat& F) {
  if (!HasAny(F)) return;
  pugi::xml_node props = Parent.append_child("w:rPr");
  if (F.Name)
    Attributes(props.append_child("w:rFonts"),
               {{"w:ascii", *F.Name}, {"w:hAnsi", *F.Name}, {"w:eastAsia", *F.Name}, {"w:cs", *F.Name}});
  if (F.Bold) {
    const std::string on = *F.Bold ? "1" : "0";
    Valued(props, "w:b", on);
    Valued(props, "w:bCs", on);
  }
  if (F.Color) Valued(props, "w:color", ColourHex(*F.Color));
  if (F.Size) {
    const std::string halfPoints = std::to_string(std::lround(*F.Size * 2));
    Valued(props, "w:sz", halfPoints);
    Valued(props, "w:szCs", halfPoints);
  }
}

const char* AlignmentName(TAlignment A) {
  switch (A) {
    case TAlignment::Left:
      return "left";
    case TAlignment::Centre:
      return "center";
    case TAlignment::Right:
      return "right";
    case TAlignment::Justify:
      return "both";
  }
  return "left";
}

// Spacing, indent and alignment, in the order the schema wants them after the style.
void AddParagraphFormat(pugi::xml_node Props, const TParaFormat& F, std::optional<double> SpaceBefore = {}) {
  if (SpaceBefore || F.SpaceAfter) {
    pugi::xml_node spacing = Props.append_child("w:spacing");
    if (SpaceBefore) spacing.append_attribute("w:before") = Twips(*SpaceBefore).c_str();
    if (F.SpaceAfter) spacing.append_attribute("w:after") = Twips(*F.SpaceAfter).c_str();
  }
  if (F.LeftIndent) Attributes(Props.append_child("w:ind"), {{"w:left", Twips(*F.LeftIndent)}});
  if (F.Alignment) Valued(Props, "w:jc", AlignmentName(*F.Alignment));
}

// Text of one run: tabs and line breaks become their elements; characters XML cannot
// carry (other controls, U+FFFE, U+FFFF) are left out.
void AddRunText(pugi::xml_node Run, std::string_view Text) {
  std::string chunk;
  auto flush = [&] {
    if (chunk.empty()) return;
    pugi::xml_node t = Run.append_child("w:t");
    if (chunk.front() == ' ' || chunk.back() == ' ') t.append_attribute("xml:space") = "preserve";
    t.text().set(chunk.c_str());
    chunk.clear();
  };
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(Text[i]);
    if (c == '\t' || c == '\v' || c == '\r' || c == '\n') {
      flush();
      Run.append_child(c == '\t' ? "w:tab" : "w:br");
    } else if (c == 0xEF && Text.substr(i + 1, 1) == "\xBF" && i + 2 < Text.size() &&
               (static_cast<unsigned char>(Text[i + 2]) & 0xFE) == 0xBE) {
      i += 2;
    } else if (c >= 0x20) {
      chunk.push_back(static_cast<char>(c));
    }
  }
  flush();
}

// Paragraphs of plain text with one formatting (a table cell, a header).
void AddTextParagraphs(pugi::xml_node Parent, std::string_view Text, const TParaFormat& Para,
                       const TCharFormat& Font) {
  for (std::string_view line : TextParagraphs(Text)) {
    pugi::xml_node p = Parent.append_child("w:p");
    pugi::xml_node props = p.append_child("w:pPr");
    AddParagraphFormat(props, Para);
    AddRunProperties(props, Font);
    if (line.empty()) continue;
    pugi::xml_node run = p.append_child("w:r");
    AddRunProperties(run, Font);
    AddRunText(run, line);
  }
}

// Advance width of a character in ems of DejaVu Sans, by classes of like width.
double CharEm(char32_t Ch) {
  if (Ch == U' ') return 0.32;
  if (Ch < 0x80) {
    const char c = static_cast<char>(Ch);
    if (std::string_view("ijlI!|.,:;'`").find(c) != std::string_view::npos) return 0.3;
    if (std::string_view("frt()[]{}/\\-\"*").find(c) != std::string_view::npos) return 0.41;
    if (std::string_view("mwMW@%").find(c) != std::string_view::npos) return 1.0;
    if (std::string_view("=+<>~#^").find(c) != std::string_view::npos) return 0.84;
    if (c >= 'A' && c <= 'Z') return 0.79;
    return 0.64;  // digits, other small letters and signs
  }
  if (Ch == 0xB7) return 0.32;                  // middle dot
  if (Ch == 0xB2 || Ch == 0xB3) return 0.41;    // superscript two and three
  if (Ch >= 0x3B1 && Ch <= 0x3C9) return 0.66;  // Greek small letters
  if (Ch >= 0xE0 && Ch <= 0x24F && Ch != 0xF7 && (Ch < 0x100 || Ch % 2 == 1))
    return 0.64;  // small Latin letters
  return 0.84;    // capitals with marks (Č, Ø), mathematical signs and the rest
}

// Width of a text in ems of its font.
double TextEm(std::string_view Text) {
  double em = 0;
  for (char32_t ch : Utf8ToCodePoints(Text))
    em += CharEm(ch);
  return em;
}

// One column's content, in points with the cell padding: its longest word, and the
// longest line of each of its cells.
struct TColumnContent {
  double Word = 0;
  std::vector<double> Lines;
};

std::vector<TColumnContent> ColumnContents(const TTable& T, double BodySize) {
  std::vector<TColumnContent> columns(static_cast<std::size_t>(T.Columns));
  for (int r = 1; r <= T.Rows; ++r)
    for (int c = 1; c <= T.Columns; ++c) {
      const TCell& cell = T.Cell(r, c);
      const double pointsPerEm =
          cell.Font.Size.value_or(BodySize) * (cell.Font.Bold.value_or(false) ? kBoldWidening : 1.0);
      TColumnContent& column = columns[static_cast<std::size_t>(c - 1)];
      double longest = 0;
      for (std::string_view line : TextParagraphs(cell.Text)) {
        longest = std::max(longest, TextEm(line) * pointsPerEm);
        for (std::size_t start = 0; start <= line.size();) {
          const std::size_t end = std::min(line.find(' ', start), line.size());
          column.Word =
              std::max(column.Word, (TextEm(line.substr(start, end - start)) + kWordAllowance) * pointsPerEm);
          start = end + 1;
        }
      }
      column.Lines.push_back(longest + 2 * kCellPadding);
    }
  for (TColumnContent& column : columns)
    column.Word += 2 * kCellPadding;
  return columns;
}

// Column widths in points. Fitted to the content, a column gets the width of its
// longest line when all fit in the text width. Otherwise each gets at least its
// longest word, and the width left goes step by step to the column where it puts the
// most cells on one line for the width it takes; what remains is shared in proportion
// to what each column still lacks. When not even the words fit, the columns share the
// text width in proportion to their longest words.
std::vector<double> ColumnWidths(const TTable& T, double TextWidth, double BodySize) {
  const auto count = static_cast<std::size_t>(T.Columns);
  if (T.AutoFit != TAutoFit::Content) return std::vector<double>(count, TextWidth / T.Columns);
  const std::vector<TColumnContent> columns = ColumnContents(T, BodySize);
  std::vector<double> widths(count), full(count);
  double sumWords = 0, sumFull = 0;
  for (std::size_t c = 0; c < count; ++c) {
    full[c] = std::max(columns[c].Word, *std::max_element(columns[c].Lines.begin(), columns[c].Lines.end()));
    widths[c] = columns[c].Word;
    sumWords += widths[c];
    sumFull += full[c];
  }
  if (sumFull <= TextWidth) return full;
  if (sumWords >= TextWidth) {
    for (double& w : widths)
      w *= TextWidth / sumWords;
    return widths;
  }
  double left = TextWidth - sumWords;
  while (true) {
    std::size_t bestColumn = count;
    double bestWidth = 0, bestGain = 0;  // cells put on one line per point
    for (std::size_t c = 0; c < count; ++c)
      for (double target : columns[c].Lines) {
        const double cost = target - widths[c];
        if (cost <= 0 || cost > left) continue;
        const auto fitted = std::count_if(columns[c].Lines.begin(), columns[c].Lines.end(),
                                          [&](double w) { return w > widths[c] && w <= target; });
        if (const double gain = static_cast<double>(fitted) / cost; gain > bestGain) {
          bestColumn = c;
          bestWidth = target;
          bestGain = gain;
        }
      }
    if (bestColumn == count) break;
    left -= bestWidth - widths[bestColumn];
    widths[bestColumn] = bestWidth;
  }
  double lacking = 0;
  for (std::size_t c = 0; c < count; ++c)
    lacking += full[c] - widths[c];
  for (std::size_t c = 0; c < count; ++c)
    widths[c] += left * (full[c] - widths[c]) / lacking;
  return widths;
}

// Whether a paragraph stays on the page of the one after it: a heading, and an
// indented paragraph (a line of a calculation, which leads to its result).
bool KeepsWithNext(const TParagraph& P) {
  return P.Style != TStyleId::Normal || P.Format.LeftIndent.value_or(0) > 0;
}

// The height in points a paragraph of text takes: the space before a heading, its
// lines wrapped in Width, and the space after.
double ParagraphHeight(const TParagraph& P, const TStyle& Style, double Width) {
  double size = Style.Font.Size.value_or(11), em = 0;
  const bool bold = Style.Font.Bold.value_or(false);
  for (const TRun& run : P.Runs) {
    size = run.Format.Size.value_or(size);
    em += TextEm(run.Text) * (run.Format.Bold.value_or(bold) ? kBoldWidening : 1.0);
  }
  const double lineWidth = std::max(Width - P.Format.LeftIndent.value_or(0), size);
  const double lines = std::max(1.0, std::ceil(em * size / lineWidth));
  return Style.SpaceBefore + lines * kLineHeight * size +
         P.Format.SpaceAfter.value_or(Style.Paragraph.SpaceAfter.value_or(0));
}

// The scale at which a picture shows whole on its page: 1 when it fits, else what
// brings it within the text width and the text height less the paragraphs that keep
// with it on the page (Above) and its own line's rest.
double PictureFit(const TPicture& Picture, const TPageSetup& Page, double Above) {
  const double textHeight = Page.PageHeight - Page.TopMargin - Page.BottomMargin;
  const double height =
      std::max(textHeight - Above - kPictureLineExtra, kPictureLeastHeightShare * textHeight);
  return std::min({1.0, Page.TextWidth() / Picture.Width, height / Picture.Height});
}

// One part of the package: XML text to deflate, or a picture's bytes kept by the
// document and stored as they are.
struct TPart {
  TPart(std::string Name, std::string Xml) : Name(std::move(Name)), Xml(std::move(Xml)) {}
  TPart(std::string Name, std::string_view Picture)
      : Name(std::move(Name)), Picture(Picture), Deflate(false) {}
  std::string_view Content() const { return Deflate ? std::string_view(Xml) : Picture; }

  std::string Name;
  std::string Xml;
  std::string_view Picture;
  bool Deflate = true;
};

class TPackageBuilder {
 public:
  explicit TPackageBuilder(const TDocument& Doc) : Doc(Doc) {}

  bool Build(std::string& Bytes, std::string& Error);

 private:
  std::string Relate(const std::string& Type, const std::string& Target);
  std::string DocumentXml();
  // Above: the height the paragraphs that keep with P take on its page.
  void AddParagraph(pugi::xml_node Body, const TParagraph& P, const TSection& Section, double Above);
  void AddPicture(pugi::xml_node Paragraph, const TPicture& Picture, const TSection& Section, double Above);
  void AddTable(pugi::xml_node Body, const TTable& T, const TSection& Section);
  void AddSectionProperties(pugi::xml_node Parent, int Index);
  std::string HeaderFooterPart(const THeaderFooter& Content, bool Header, bool WithNumbers);
  std::string StylesXml() const;
  std::string SettingsXml() const;
  std::string CorePropertiesXml() const;
  std::string AppPropertiesXml() const;
  std::string ContentTypesXml() const;
  std::string RelationshipsXml(const std::vector<std::pair<std::string, std::string>>& Relations) const;
  double BodySize() const { return Doc.Styles[0].Font.Size.value_or(11); }

  const TDocument& Doc;
  std::vector<TPart> Parts;
  std::vector<std::pair<std::string, std::string>> Relations;  // type and target of document.xml's
  std::vector<std::string> Overrides;                          // part name and content type, in pairs
  int Pictures = 0, Headers = 0, Footers = 0;
};

std::string TPackageBuilder::Relate(const std::string& Type, const std::string& Target) {
  Relations.emplace_back(kRelTypeBase + Type, Target);
  return "rId" + std::to_string(Relations.size());
}

void TPackageBuilder::AddPicture(pugi::xml_node Paragraph, const TPicture& Picture, const TSection& Section,
                                 double Above) {
  const int number = ++Pictures;
  const std::string file = "image" + std::to_string(number) + ".png";
  Parts.emplace_back("word/media/" + file, std::string_view(Picture.Png));
  const std::string relation = Relate("image", "media/" + file);
  const double scale = PictureFit(Picture, Section.Page, Above);
  const std::string cx = std::to_string(std::lround(Picture.Width * scale * kEmuPerPoint));
  const std::string cy = std::to_string(std::lround(Picture.Height * scale * kEmuPerPoint));

  pugi::xml_node inline_ = Paragraph.append_child("w:r").append_child("w:drawing").append_child("wp:inline");
  Attributes(inline_, {{"distT", "0"}, {"distB", "0"}, {"distL", "0"}, {"distR", "0"}});
  Attributes(inline_.append_child("wp:extent"), {{"cx", cx}, {"cy", cy}});
  Attributes(inline_.append_child("wp:docPr"),
             {{"id", std::to_string(number)}, {"name", "Slika " + std::to_string(number)}});
  pugi::xml_node locks = inline_.append_child("wp:cNvGraphicFramePr").append_child("a:graphicFrameLocks");
  locks.append_attribute("xmlns:a") = kGraphicNs;
  if (Picture.LockAspectRatio) locks.append_attribute("noChangeAspect") = "1";
  pugi::xml_node graphic = inline_.append_child("a:graphic");
  graphic.append_attribute("xmlns:a") = kGraphicNs;
  pugi::xml_node data = graphic.append_child("a:graphicData");
  data.append_attribute("uri") = kPictureNs;
  pugi::xml_node pic = data.append_child("pic:pic");
  pic.append_attribute("xmlns:pic") = kPictureNs;
  pugi::xml_node names = pic.append_child("pic:nvPicPr");
  Attributes(names.append_child("pic:cNvPr"), {{"id", "0"}, {"name", file}});
  names.append_child("pic:cNvPicPr");
  pugi::xml_node fill = pic.append_child("pic:blipFill");
  fill.append_child("a:blip").append_attribute("r:embed") = relation.c_str();
  fill.append_child("a:stretch").append_child("a:fillRect");
  pugi::xml_node shape = pic.append_child("pic:spPr");
  pugi::xml_node xfrm = shape.append_child("a:xfrm");
  Attributes(xfrm.append_child("a:off"), {{"x", "0"}, {"y", "0"}});
  Attributes(xfrm.append_child("a:ext"), {{"cx", cx}, {"cy", cy}});
  pugi::xml_node geometry = shape.append_child("a:prstGeom");
  geometry.append_attribute("prst") = "rect";
  geometry.append_child("a:avLst");
}

void TPackageBuilder::AddParagraph(pugi::xml_node Body, const TParagraph& P, const TSection& Section,
                                   double Above) {
  pugi::xml_node p = Body.append_child("w:p");
  pugi::xml_node props = p.append_child("w:pPr");
  if (P.Style == TStyleId::Heading1) Valued(props, "w:pStyle", "Heading1");
  if (P.Style == TStyleId::Heading2) Valued(props, "w:pStyle", "Heading2");
  // Headings keep with the next paragraph through their style.
  if (P.Style == TStyleId::Normal && KeepsWithNext(P)) props.append_child("w:keepNext");
  if (P.PageBreakBefore) props.append_child("w:pageBreakBefore");
  AddParagraphFormat(props, P.Format);
  AddRunProperties(props, P.MarkFormat);
  if (P.EndsSection >= 0) AddSectionProperties(props, P.EndsSection);
  for (const TRun& run : P.Runs) {
    if (run.Picture) {
      AddPicture(p, *run.Picture, Section, Above);
      continue;
    }
    pugi::xml_node r = p.append_child("w:r");
    AddRunProperties(r, run.Format);
    AddRunText(r, run.Text);
  }
}

void TPackageBuilder::AddTable(pugi::xml_node Body, const TTable& T, const TSection& Section) {
  const std::vector<double> widths = ColumnWidths(T, Section.Page.TextWidth(), BodySize());
  pugi::xml_node table = Body.append_child("w:tbl");
  pugi::xml_node props = table.append_child("w:tblPr");
  pugi::xml_node width = props.append_child("w:tblW");
  if (T.AutoFit == TAutoFit::Window)
    Attributes(width, {{"w:w", "5000"}, {"w:type", "pct"}});
  else
    Attributes(width, {{"w:w", "0"}, {"w:type", "auto"}});
  if (T.Borders) {
    pugi::xml_node borders = props.append_child("w:tblBorders");
    for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"})
      Attributes(borders.append_child(side),
                 {{"w:val", "single"}, {"w:sz", "4"}, {"w:space", "0"}, {"w:color", "auto"}});
  }
  Valued(props, "w:tblLayout", T.AutoFit == TAutoFit::Fixed ? "fixed" : "autofit");
  pugi::xml_node margins = props.append_child("w:tblCellMar");
  for (const char* side : {"w:left", "w:right"})
    Attributes(margins.append_child(side), {{"w:w", Twips(kCellPadding)}, {"w:type", "dxa"}});
  pugi::xml_node grid = table.append_child("w:tblGrid");
  for (double w : widths)
    grid.append_child("w:gridCol").append_attribute("w:w") = Twips(w).c_str();

  for (int r = 1; r <= T.Rows; ++r) {
    pugi::xml_node row = table.append_child("w:tr");
    // A row stays whole on one page.
    pugi::xml_node rowProps = row.append_child("w:trPr");
    rowProps.append_child("w:cantSplit");
    if (T.HeadingRows[static_cast<std::size_t>(r - 1)]) rowProps.append_child("w:tblHeader");
    for (int c = 1; c <= T.Columns; ++c) {
      const TCell& cell = T.Cell(r, c);
      pugi::xml_node tc = row.append_child("w:tc");
      pugi::xml_node cellProps = tc.append_child("w:tcPr");
      Attributes(cellProps.append_child("w:tcW"),
                 {{"w:w", Twips(widths[static_cast<std::size_t>(c - 1)])}, {"w:type", "dxa"}});
      if (cell.Shading)
        Attributes(cellProps.append_child("w:shd"),
                   {{"w:val", "clear"}, {"w:color", "auto"}, {"w:fill", ColourHex(*cell.Shading)}});
      AddTextParagraphs(tc, cell.Text, cell.Paragraph, cell.Font);
    }
  }
}

std::string TPackageBuilder::HeaderFooterPart(const THeaderFooter& Content, bool Header, bool WithNumbers) {
  pugi::xml_document xml;
  pugi::xml_node root = Root(xml, Header ? "w:hdr" : "w:ftr");
  root.append_attribute("xmlns:w") = kWordNs;
  root.append_attribute("xmlns:r") = kRelNs;
  const bool numbers = WithNumbers && Content.PageNumbers;
  if (!Content.Text.empty() || !numbers)
    AddTextParagraphs(root, Content.Text, Content.Paragraph, Content.Font);
  if (numbers) {
    pugi::xml_node p = root.append_child("w:p");
    pugi::xml_node props = p.append_child("w:pPr");
    Valued(props, "w:jc", AlignmentName(*Content.PageNumbers));
    pugi::xml_node field = p.append_child("w:fldSimple");
    field.append_attribute("w:instr") = " PAGE ";
    pugi::xml_node run = field.append_child("w:r");
    AddRunProperties(run, Content.Font);
    run.append_child("w:t").text().set("1");
  }
  const char* kind = Header ? "header" : "footer";
  const std::string file = kind + std::to_string(Header ? ++Headers : ++Footers) + ".xml";
  Parts.emplace_back("word/" + file, XmlBytes(xml));
  Overrides.push_back("/word/" + file);
  Overrides.push_back(std::string(kContentTypeBase) + kind + "+xml");
  return Relate(kind, file);
}

void TPackageBuilder::AddSectionProperties(pugi::xml_node Parent, int Index) {
  const TSection& s = Doc.Sections[static_cast<std::size_t>(Index)];
  pugi::xml_node props = Parent.append_child("w:sectPr");
  auto reference = [&](const char* Element, const char* Type, const std::string& Relation) {
    Attributes(props.append_child(Element), {{"w:type", Type}, {"r:id", Relation}});
  };
  if (s.Header.Defined) {
    reference("w:headerReference", "default", HeaderFooterPart(s.Header, true, true));
    if (s.NoNumberOnFirstPage)
      reference("w:headerReference", "first", HeaderFooterPart(s.Header, true, false));
  }
  if (s.Footer.Defined) {
    reference("w:footerReference", "default", HeaderFooterPart(s.Footer, false, true));
    if (s.NoNumberOnFirstPage)
      reference("w:footerReference", "first", HeaderFooterPart(s.Footer, false, false));
  }
  Valued(props, "w:type", "nextPage");
  const bool landscape = s.Page.Orientation == TOrientation::Landscape;
  pugi::xml_node size = props.append_child("w:pgSz");
  Attributes(size, {{"w:w", Twips(s.Page.PageWidth)}, {"w:h", Twips(s.Page.PageHeight)}});
  if (landscape) size.append_attribute("w:orient") = "landscape";
  Attributes(props.append_child("w:pgMar"), {{"w:top", Twips(s.Page.TopMargin)},
                                             {"w:right", Twips(s.Page.RightMargin)},
                                             {"w:bottom", Twips(s.Page.BottomMargin)},
                                             {"w:left", Twips(s.Page.LeftMargin)},
                                             {"w:header", Twips(kHeaderDistance)},
                                             {"w:footer", Twips(kHeaderDistance)},
                                             {"w:gutter", "0"}});
  if (s.NoNumberOnFirstPage) props.append_child("w:titlePg");
}

std::string TPackageBuilder::DocumentXml() {
  pugi::xml_document xml;
  pugi::xml_node root = Root(xml, "w:document");
  root.append_attribute("xmlns:w") = kWordNs;
  root.append_attribute("xmlns:r") = kRelNs;
  root.append_attribute("xmlns:wp") = kDrawingNs;
  pugi::xml_node body = root.append_child("w:body");
  std::size_t section = 0;
  double kept = 0;  // height of the paragraphs just before that keep with the next one
  for (std::size_t i = 0; i < Doc.Body.size(); ++i) {
    const TBlock& block = Doc.Body[i];
    const TParagraph* p = std::get_if<TParagraph>(&block);
    if (!p) {
      AddTable(body, *std::get<std::shared_ptr<TTable>>(block), Doc.Sections[section]);
      kept = 0;
      continue;
    }
    // The empty paragraph that ends the document after a paragraph takes no line
    // (a page its picture fills is followed by no empty page).
    if (i + 1 == Doc.Body.size() && i > 0 && p->Runs.empty() && !p->PageBreakBefore && p->EndsSection < 0 &&
        std::holds_alternative<TParagraph>(Doc.Body[i - 1]))
      break;
    const TSection& s = Doc.Sections[section];
    if (p->PageBreakBefore) kept = 0;
    AddParagraph(body, *p, s, kept);
    kept = KeepsWithNext(*p)
               ? kept + ParagraphHeight(*p, Doc.Styles[static_cast<int>(p->Style)], s.Page.TextWidth())
               : 0;
    if (p->EndsSection >= 0) {
      ++section;
      kept = 0;
    }
  }
  AddSectionProperties(body, static_cast<int>(Doc.Sections.size()) - 1);
  return XmlBytes(xml);
}

std::string TPackageBuilder::StylesXml() const {
  pugi::xml_document xml;
  pugi::xml_node root = Root(xml, "w:styles");
  root.append_attribute("xmlns:w") = kWordNs;
  pugi::xml_node defaults = root.append_child("w:docDefaults");
  Valued(defaults.append_child("w:rPrDefault").append_child("w:rPr"), "w:lang", "hr-HR");
  // Single lines, and no line of a paragraph left alone at the top or foot of a page.
  pugi::xml_node paragraphDefaults = defaults.append_child("w:pPrDefault").append_child("w:pPr");
  paragraphDefaults.append_child("w:widowControl");
  Attributes(paragraphDefaults.append_child("w:spacing"),
             {{"w:after", "0"}, {"w:line", "240"}, {"w:lineRule", "auto"}});

  struct TStyleEntry {
    TStyleId Id;
    const char* StyleId;
    const char* Name;
    int Outline;  // outline level of a heading, -1 for body text
  };
  for (const TStyleEntry& e : {TStyleEntry{TStyleId::Normal, "Normal", "Normal", -1},
                               TStyleEntry{TStyleId::Heading1, "Heading1", "heading 1", 0},
                               TStyleEntry{TStyleId::Heading2, "Heading2", "heading 2", 1}}) {
    const TStyle& style = Doc.Styles[static_cast<int>(e.Id)];
    pugi::xml_node node = root.append_child("w:style");
    Attributes(node, {{"w:type", "paragraph"}, {"w:styleId", e.StyleId}});
    if (e.Outline < 0) node.append_attribute("w:default") = "1";
    Valued(node, "w:name", e.Name);
    if (e.Outline >= 0) {
      Valued(node, "w:basedOn", "Normal");
      Valued(node, "w:next", "Normal");
    }
    node.append_child("w:qFormat");
    pugi::xml_node para = node.append_child("w:pPr");
    if (e.Outline >= 0) {
      para.append_child("w:keepNext");
      para.append_child("w:keepLines");
    }
    AddParagraphFormat(para, style.Paragraph,
                       e.Outline >= 0 ? std::optional<double>(style.SpaceBefore) : std::nullopt);
    if (e.Outline >= 0) Valued(para, "w:outlineLvl", std::to_string(e.Outline));
    AddRunProperties(node, style.Font);
  }
  pugi::xml_node font = root.append_child("w:style");
  Attributes(font, {{"w:type", "character"}, {"w:default", "1"}, {"w:styleId", "DefaultParagraphFont"}});
  Valued(font, "w:name", "Default Paragraph Font");
  pugi::xml_node table = root.append_child("w:style");
  Attributes(table, {{"w:type", "table"}, {"w:default", "1"}, {"w:styleId", "TableNormal"}});
  Valued(table, "w:name", "Normal Table");
  pugi::xml_node margins = table.append_child("w:tblPr").append_child("w:tblCellMar");
  // Padding left and right only: a cell's text starts at its top edge.
  for (const auto& [side, width] : {std::pair<const char*, double>{"w:top", 0},
                                    {"w:left", kCellPadding},
                                    {"w:bottom", 0},
                                    {"w:right", kCellPadding}})
    Attributes(margins.append_child(side), {{"w:w", Twips(width)}, {"w:type", "dxa"}});
  return XmlBytes(xml);
}

std::string TPackageBuilder::SettingsXml() const {
  pugi::xml_document xml;
  pugi::xml_node root = Root(xml, "w:settings");
  root.append_attribute("xmlns:w") = kWordNs;
  Valued(root, "w:defaultTabStop", "708");
  // Current layout rules rather than those of an older Word version.
  Attributes(root.append_child("w:compat").append_child("w:compatSetting"),
             {{"w:name", "compatibilityMode"},
              {"w:uri", "http://schemas.microsoft.com/office/word"},
              {"w:val", "15"}});
  return XmlBytes(xml);
}

// Title, creator and the times made and last saved, which readers show as the
// document's properties (and a PDF made from it as its own).
std::string TPackageBuilder::CorePropertiesXml() const {
  pugi::xml_document xml;
  pugi::xml_node root = Root(xml, "cp:coreProperties");
  Attributes(root, {{"xmlns:cp", kCorePropertiesNs},
                    {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
                    {"xmlns:dcterms", "http://purl.org/dc/terms/"},
                    {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"}});
  if (!Doc.Title.empty()) root.append_child("dc:title").text().set(Doc.Title.c_str());
  if (!Doc.Creator.empty()) {
    root.append_child("dc:creator").text().set(Doc.Creator.c_str());
    root.append_child("cp:lastModifiedBy").text().set(Doc.Creator.c_str());
  }
  for (const auto& [name, time] : {std::pair<const char*, TLocalTime>{"dcterms:created", Doc.Created},
                                   {"dcterms:modified", Doc.Modified}}) {
    pugi::xml_node node = root.append_child(name);
    node.append_attribute("xsi:type") = "dcterms:W3CDTF";
    node.text().set(UtcIsoText(time).c_str());
  }
  return XmlBytes(xml);
}

// The program that made the document.
std::string TPackageBuilder::AppPropertiesXml() const {
  pugi::xml_document xml;
  pugi::xml_node root = Root(xml, "Properties");
  root.append_attribute("xmlns") =
      "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
  if (!Doc.Creator.empty()) root.append_child("Application").text().set(Doc.Creator.c_str());
  return XmlBytes(xml);
}

std::string TPackageBuilder::ContentTypesXml() const {
  pugi::xml_document xml;
  pugi::xml_node root = Root(xml, "Types");
  root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/content-types";
  for (const auto& [extension, type] :
       {std::pair<const char*, const char*>{"rels",
                                            "application/vnd.openxmlformats-package.relationships+xml"},
        {"xml", "application/xml"},
        {"png", "image/png"}})
    Attributes(root.append_child("Default"), {{"Extension", extension}, {"ContentType", type}});
  for (std::size_t i = 0; i + 1 < Overrides.size(); i += 2)
    Attributes(root.append_child("Override"),
               {{"PartName", Overrides[i]}, {"ContentType", Overrides[i + 1]}});
  return XmlBytes(xml);
}

std::string TPackageBuilder::RelationshipsXml(
    const std::vector<std::pair<std::string, std::string>>& List) const {
  pugi::xml_document xml;
  pugi::xml_node root = Root(xml, "Relationships");
  root.append_attribute("xmlns") = kPackageRelNs;
  for (std::size_t i = 0; i < List.size(); ++i)
    Attributes(root.append_child("Relationship"),
               {{"Id", "rId" + std::to_string(i + 1)}, {"Type", List[i].first}, {"Target", List[i].second}});
  return XmlBytes(xml);
}

// A local time as the ZIP format keeps it: date and time words, in two-second steps,
// within the format's calendar (1980 to 2107).
std::pair<zip_uint16_t, zip_uint16_t> DosDateTime(const TLocalTime& T) {
  constexpr int kFirstYear = 1980, kLastYear = 2107;
  if (T.Year < kFirstYear) return {(0 << 9) | (1 << 5) | 1, 0};
  const int year = std::min(T.Year, kLastYear) - kFirstYear;
  return {static_cast<zip_uint16_t>((year << 9) | (T.Month << 5) | T.Day),
          static_cast<zip_uint16_t>((T.Hour << 11) | (T.Minute << 5) | (T.Second / 2))};
}

// libzip's reason in Croatian (its own texts are English): the system's reason where
// it has one, memory that ran out, else libzip's number of the error.
std::string ZipErrorText(const zip_error_t* Error) {
  const int system = zip_error_code_system(Error);
  if (zip_error_system_type(Error) == ZIP_ET_SYS && system != 0) return SystemErrorText(system);
  if (zip_error_code_zip(Error) == ZIP_ER_MEMORY) return SystemErrorText(ENOMEM);
  return "pogreška ZIP-a br. " + std::to_string(zip_error_code_zip(Error));
}

// The parts into one ZIP archive in memory, each dated Time.
bool ZipParts(const std::vector<TPart>& Parts, const TLocalTime& Time, std::string& Bytes,
              std::string& Error) {
  const auto [date, time] = DosDateTime(Time);
  zip_error_t error;
  zip_error_init(&error);
  auto fail = [&](const std::string& Reason) {
    Error = "Dokument nije složen (" + Reason + ").";
    zip_error_fini(&error);
    return false;
  };
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) return fail(ZipErrorText(&error));
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(buffer);
    return fail(ZipErrorText(&error));
  }
  zip_source_keep(buffer);  // the archive's close must leave the written bytes
  bool added = true;
  for (const TPart& part : Parts) {
    const std::string_view content = part.Content();
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index =
        source ? zip_file_add(archive, part.Name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0 && source) zip_source_free(source);
    added = index >= 0 &&
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                     part.Deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                     part.Deflate ? kZipTextLevel : 0) == 0 &&
            zip_file_set_dostime(archive, static_cast<zip_uint64_t>(index), time, date, 0) == 0;
    if (!added) break;
  }
  if (!added || zip_close(archive) != 0) {
    const std::string reason = ZipErrorText(zip_get_error(archive));
    zip_discard(archive);
    zip_source_free(buffer);
    return fail(reason);
  }
  zip_stat_t stat;
  zip_stat_init(&stat);
  bool read = zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0;
  if (read) {
    Bytes.resize(static_cast<std::size_t>(stat.size));
    read = zip_source_read(buffer, Bytes.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  if (!read) return fail("ZIP se ne može pročitati");
  zip_error_fini(&error);
  return true;
}

bool TPackageBuilder::Build(std::string& Bytes, std::string& Error) {
  Overrides = {"/word/document.xml", std::string(kContentTypeBase) + "document.main+xml",
               "/word/styles.xml",   std::string(kContentTypeBase) + "styles+xml",
               "/word/settings.xml", std::string(kContentTypeBase) + "settings+xml",
               "/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml",
               "/docProps/app.xml",  "application/vnd.openxmlformats-officedocument.extended-properties+xml"};
  Relate("styles", "styles.xml");
  Relate("settings", "settings.xml");
  std::string document = DocumentXml();
  std::vector<TPart> parts;
  parts.emplace_back("[Content_Types].xml", ContentTypesXml());
  parts.emplace_back(
      "_rels/.rels",
      RelationshipsXml({{kRelTypeBase + std::string("officeDocument"), "word/document.xml"},
                        {kCorePropertiesRelType, "docProps/core.xml"},
                        {kRelTypeBase + std::string("extended-properties"), "docProps/app.xml"}}));
  parts.emplace_back("docProps/core.xml", CorePropertiesXml());
  parts.emplace_back("docProps/app.xml", AppPropertiesXml());
  parts.emplace_back("word/document.xml", std::move(document));
  parts.emplace_back("word/_rels/document.xml.rels", RelationshipsXml(Relations));
  parts.emplace_back("word/styles.xml", StylesXml());
  parts.emplace_back("word/settings.xml", SettingsXml());
  for (TPart& part : Parts)
    parts.push_back(std::move(part));
  return ZipParts(parts, Doc.Modified, Bytes, Error);
}

}  // namespace

bool BuildDocx(const TDocument& Doc, std::string& Bytes, std::string& Error) {
  Error.clear();
  return TPackageBuilder(Doc).Build(Bytes, Error);
}

}  // namespace kv::word
