/*
 * Two report writers turn the same sequence of calls into lines. TTextWriter lays out plain text
 * with indents, underlines and padded columns, and THtmlWriter builds an HTML page with its own
 * stylesheet. Both render the report markup through RenderMarkup, plain or HTML, before storing a
 * line. THtmlWriter's constructor opens the page. SaveToFile closes it, converts every line to
 * Windows-1250 to match the declared charset, joins the lines with CRLF and replaces the file in
 * one write.
 */
#include <algorithm>
#include <string>

#include "platform/CodePage.h"
#include "platform/SafeFile.h"
#include "report/KVReportCore.h"

namespace kv {
namespace {

std::string Plain(const std::string& Text) {
  return RenderMarkup(Text, true);
}
std::string Html(const std::string& Text) {
  return RenderMarkup(Text, false);
}

// Columns below 1 are treated as 1, so the row loops always advance.
std::size_t ColumnCount(int Columns) {
  return static_cast<std::size_t>(std::max(Columns, 1));
}

// An all-blank line becomes empty rather than keeping a single space.
void TrimTrailingBlanks(std::string& Line) {
  const std::size_t end = Line.find_last_not_of(' ');
  Line.erase(end == std::string::npos ? 0 : end + 1);
}

// The file name after the last folder separator of either platform.
std::string BareFileName(const std::string& Path) {
  const std::size_t slash = Path.find_last_of("/\\");
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

}  // namespace

// ---- Plain text ----

void TTextWriter::Title(const std::string& Text) {
  // The rule's length is Utf8Length of the rendered title rather than its byte size.
  const std::string r = Plain(Text);
  Lines.push_back(r);
  Lines.push_back(std::string(Utf8Length(r), '='));
}

void TTextWriter::Heading1(const std::string& Text) {
  const std::string r = Plain(Text);
  Lines.emplace_back();
  // Chapter headings get a blank line before them, are upper-cased with UpperCaseCp1250, and are
  // underlined at the length of the text before upper-casing.
  Lines.push_back(UpperCaseCp1250(r));
  Lines.push_back(std::string(Utf8Length(r), '-'));
}

void TTextWriter::Heading2(const std::string& Text) {
  Lines.emplace_back();
  Lines.push_back("  " + Plain(Text));
}

void TTextWriter::Paragraph(const std::string& Text) {
  Lines.push_back("  " + Plain(Text));
}

void TTextWriter::Equation(const std::string& Text) {
  Lines.push_back("      " + Plain(Text));
}

void TTextWriter::Check(const std::string& Text, bool Ok) {
  Lines.push_back((Ok ? "   [OK] " : "   [!!] ") + Plain(Text));
}

// Plain text has no pictures; the call is accepted and ignored.
void TTextWriter::Image(const std::string&, double) {}

// The table is built in two passes. The first renders every cell and keeps the widest per column;
// the second pads each cell to its column width plus two spaces. E.g. with a column width of 3, a
// cell 12 gets three trailing spaces.
void TTextWriter::Table(const std::vector<std::string>& Cells, int Columns) {
  const std::size_t k = ColumnCount(Columns);
  std::vector<std::string> rendered;
  std::vector<std::size_t> length, width(k, 0);
  for (std::size_t i = 0; i < Cells.size(); ++i) {
    rendered.push_back(Plain(Cells[i]));
    length.push_back(Utf8Length(rendered.back()));
    width[i % k] = std::max(width[i % k], length.back());
  }
  for (std::size_t s = 0; s < Cells.size(); s += k) {
    std::string line = "   ";
    // A short last row stops at the remaining cells instead of padding the missing ones.
    for (std::size_t j = 0; j < k && s + j < Cells.size(); ++j)
      line += rendered[s + j] + std::string(width[j] - length[s + j] + 2, ' ');
    TrimTrailingBlanks(line);
    Lines.push_back(line);
    // The header underline runs from the first to the last character of the header.
    if (s == 0) Lines.push_back("   " + std::string(std::max<std::size_t>(Utf8Length(line), 3) - 3, '-'));
  }
}

// ---- HTML ----

THtmlWriter::THtmlWriter() {
  Lines = {
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">",
      "<title>Korvan STM</title><style>",
      "body{font-family:Arial,sans-serif;font-size:10pt;margin:2cm;}",
      "h1{font-size:14pt;color:#1F3864;border-bottom:1px solid #1F3864;margin-top:18pt;}",
      "h2{font-size:11pt;color:#2E5597;margin-top:12pt;}",
      ".title{font-size:18pt;font-weight:bold;color:#1F3864;}",
      ".eq{font-family:\"Cambria Math\",\"Times New Roman\",serif;margin-left:1cm;}",
      ".ok{color:#006100;font-weight:bold;} .ng{color:#C00000;font-weight:bold;}",
      "table{border-collapse:collapse;font-size:9pt;margin:6pt 0;} td,th{border:1px solid #777;padding:2pt "
      "5pt;}",
      "th{background:#DCE3EE;}",
      "</style></head><body>",
  };
}

void THtmlWriter::Title(const std::string& Text) {
  Lines.push_back("<p class=\"title\">" + Html(Text) + "</p>");
}

void THtmlWriter::Heading1(const std::string& Text) {
  Lines.push_back("<h1>" + Html(Text) + "</h1>");
}

void THtmlWriter::Heading2(const std::string& Text) {
  Lines.push_back("<h2>" + Html(Text) + "</h2>");
}

void THtmlWriter::Paragraph(const std::string& Text) {
  Lines.push_back("<p>" + Html(Text) + "</p>");
}

void THtmlWriter::Equation(const std::string& Text) {
  Lines.push_back("<p class=\"eq\">" + Html(Text) + "</p>");
}

void THtmlWriter::Check(const std::string& Text, bool Ok) {
  Lines.push_back((Ok ? "<p class=\"ok\">&#10004; " : "<p class=\"ng\">&#10008; ") + Html(Text) + "</p>");
}

// Only the bare file name goes into src, so the browser resolves it against the page's own folder;
// the picture has to sit beside the saved file.
void THtmlWriter::Image(const std::string& FileName, double WidthCm) {
  if (FileName.empty()) return;
  Lines.push_back("<p style=\"text-align:center\"><img src=\"" + BareFileName(FileName) +
                  "\" style=\"width:" + FloatToTextPoint(WidthCm, 1) + "cm\"></p>");
}

void THtmlWriter::Table(const std::vector<std::string>& Cells, int Columns) {
  const std::size_t k = ColumnCount(Columns);
  Lines.push_back("<table>");
  for (std::size_t s = 0; s < Cells.size(); s += k) {
    // The first row of cells becomes header cells.
    const std::string tag = s == 0 ? "th" : "td";
    std::string line = "<tr>";
    for (std::size_t j = 0; j < k && s + j < Cells.size(); ++j)
      line += "<" + tag + ">" + Html(Cells[s + j]) + "</" + tag + ">";
    Lines.push_back(line + "</tr>");
  }
  Lines.push_back("</table>");
}

void THtmlWriter::PageBreak() {
  Lines.push_back("<p style=\"page-break-before:always\"></p>");
}

// The closing tags are appended only for the write and removed again when it fails, so a failed
// save leaves Lines as before and can be retried.
bool THtmlWriter::SaveToFile(const std::string& FileName, std::string& Error) {
  Lines.push_back("</body></html>");
  std::string bytes;
  for (const std::string& line : Lines) {
    bytes += Utf8ToCp1250(line);
    bytes += "\r\n";
  }
  if (!ReplaceFileContent(FileName, bytes, Error)) {
    Lines.pop_back();
    return false;
  }
  return true;
}

}  // namespace kv
