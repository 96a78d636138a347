/*
 * Renders the report's inline markup. A fixed table maps each token name to a code point and a
 * plain-text substitute. TMarkupScanner cuts text into runs, diameter signs and tokens, and
 * RenderMarkup turns each piece into plain text or HTML. For HTML, tokens become numeric character
 * references, and run characters pass through HtmlEscape, which keeps code-page characters as
 * UTF-8.
 */
#include <algorithm>
#include <array>
#include <string>

#include "platform/CodePage.h"
#include "report/KVReportCore.h"

namespace kv {
namespace {

struct TMarkupToken {
  std::string_view Name;
  char32_t Code;
  std::string_view Plain;
};

// FindToken searches this table linearly by exact name, so names are case-sensitive: "S" and "s"
// are different tokens. A repeated name would only ever match its first entry.
constexpr std::array<TMarkupToken, 15> kTokens = {{
    {"g", 947, "g"},       // gamma
    {"s", 963, "s"},       // sigma
    {"n", 957, "v"},       // nu
    {"a", 945, "a"},       // alpha
    {"e", 951, "eta"},     // eta
    {"t", 952, "th"},      // theta
    {"r", 961, "ro"},      // rho
    {"w", 969, "w"},       // omega
    {"S", 931, "Suma "},   // capital sigma, the sum sign
    {"le", 8804, "<="},    // less-than or equal
    {"ge", 8805, ">="},    // greater-than or equal
    {"x", 183, "*"},       // middle dot, multiplication
    {"2", 178, "^2"},      // superscript two
    {"3", 179, "^3"},      // superscript three
    {"deg", 176, " st."},  // degree sign
}};

const TMarkupToken* FindToken(std::string_view Name) {
  for (const TMarkupToken& t : kTokens)
    if (t.Name == Name) return &t;
  return nullptr;
}

}  // namespace

// 0 means "no token" to the scanner; no entry in the table has code 0.
char32_t MarkupCode(std::string_view Name) {
  const TMarkupToken* t = FindToken(Name);
  return t ? t->Code : 0;
}

std::string MarkupPlain(std::string_view Name) {
  const TMarkupToken* t = FindToken(Name);
  return std::string(t ? t->Plain : Name);
}

std::string HtmlEscape(char32_t Ch) {
  switch (Ch) {
    case '"':
      return "&quot;";
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    default:
      break;
  }
  // A negative result from CodePointToCp1250 marks a character the page cannot hold. Such a code
  // point, e.g. 8804, is written as "&#8804;".
  if (CodePointToCp1250(Ch) < 0) return "&#" + std::to_string(static_cast<unsigned long>(Ch)) + ";";
  std::string out;
  AppendUtf8(out, Ch);
  return out;
}

bool TMarkupScanner::Next(TMarkupPiece& Piece) {
  if (Pos >= Text.size()) return false;
  const std::size_t start = Pos;
  if (Text[start] == '@') {
    Piece = {TMarkupKind::Diameter, Text.substr(start, 1), 0};
    Pos = start + 1;
  } else if (Text[start] == '{') {
    // Without a closing brace, find returns npos and min clamps it to the size, so the name runs
    // to the end. In "a{le" the name is "le" and Pos ends at the size.
    const std::size_t close = std::min(Text.find('}', start + 1), Text.size());
    const std::string_view name = Text.substr(start + 1, close - start - 1);
    const char32_t code = MarkupCode(name);
    if (code != 0) {
      Piece = {TMarkupKind::Token, name, code};
      // close + 1 steps past the brace; when there is none, min keeps Pos at the size.
      Pos = std::min(close + 1, Text.size());
    } else {
      // An unknown or empty name, such as "{}" or "{x2}", yields only "{", so the name's
      // characters are scanned again as ordinary text.
      Piece = {TMarkupKind::Run, Text.substr(start, 1), 0};
      Pos = start + 1;
    }
  } else {
    // A plain loop: find_first_of searches the set once for every character.
    while (Pos < Text.size() && Text[Pos] != '@' && Text[Pos] != '{')
      ++Pos;
    Piece = {TMarkupKind::Run, Text.substr(start, Pos - start), 0};
  }
  return true;
}

std::string RenderMarkup(std::string_view Text, bool Plain) {
  std::string out;
  out.reserve(Text.size() + Text.size() / 4);
  TMarkupScanner scanner(Text);
  for (TMarkupPiece piece; scanner.Next(piece);) {
    switch (piece.Kind) {
      case TMarkupKind::Diameter:
        // Plain text writes "fi" for the diameter sign; HTML writes its named entity.
        out += Plain ? "fi" : "&Oslash;";
        break;
      case TMarkupKind::Token:
        out += Plain ? MarkupPlain(piece.Text)
                     : "&#" + std::to_string(static_cast<unsigned long>(piece.Code)) + ";";
        break;
      case TMarkupKind::Run:
        // Well-formed UTF-8 reads back as it is; other runs go character by character.
        if (Plain && IsUtf8(piece.Text)) {
          out += piece.Text;
          break;
        }
        // NextCodePoint advances i itself, hence no increment. In HTML mode every run takes this
        // path, well-formed or not.
        for (std::size_t i = 0; i < piece.Text.size();) {
          const char32_t ch = NextCodePoint(piece.Text, i);
          if (Plain)
            AppendUtf8(out, ch);
          else
            out += HtmlEscape(ch);
        }
        break;
    }
  }
  return out;
}

// Takes Decimals first, reversing the argument order of FloatToTextComma.
std::string ReportNumber(int Decimals, double Value) {
  return FloatToTextComma(Value, Decimals);
}

}  // namespace kv
