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
  if (CodePointToCp1250(Ch) < 0) return "&#" + std::to_string(static_cast<unsigned long>(Ch)) + ";";
  std::string out;
  AppendUtf8(out, Ch);
  return out;
}

std::string RenderMarkup(std::string_view Text, bool Plain) {
  const std::u32string chars = Utf8ToCodePoints(Text);
  const std::size_t n = chars.size();
  std::string out;
  out.reserve(Text.size() + Text.size() / 4);
  std::size_t i = 0;
  while (i < n) {
    const char32_t ch = chars[i];
    if (ch == U'@') {
      out += Plain ? "fi" : "&Oslash;";
      ++i;
      continue;
    }
    if (ch == U'{') {
      // An unclosed brace takes the rest of the text as the name.
      std::size_t close = chars.find(U'}', i + 1);
      if (close == std::u32string::npos) close = n;
      const std::string name = CodePointsToUtf8(std::u32string_view(chars).substr(i + 1, close - i - 1));
      const char32_t code = MarkupCode(name);
      if (code != 0) {
        out += Plain ? MarkupPlain(name) : "&#" + std::to_string(static_cast<unsigned long>(code)) + ";";
        i = close < n ? close + 1 : n;
        continue;
      }
      // Not a token: the brace stays, and the name and closing brace follow as text.
    }
    if (Plain)
      AppendUtf8(out, ch);
    else
      out += HtmlEscape(ch);
    ++i;
  }
  return out;
}

std::string ReportNumber(int Decimals, double Value) {
  return FloatToTextComma(Value, Decimals);
}

}  // namespace kv
