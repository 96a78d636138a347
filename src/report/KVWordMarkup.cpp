#include <string>

#include "platform/CodePage.h"
#include "report/KVWord.h"

namespace kv {
namespace {

constexpr char16_t kDiameterSign = u'\u00D8';
constexpr double kPointsPerCm = 28.3465;

// A run of report text: UTF-8 as the program keeps it, or Windows-1250 bytes from an
// older file.
std::u16string RunToWide(std::string_view Run) {
  return IsUtf8(Run) ? Utf8ToUtf16(Run) : Utf8ToUtf16(Cp1250ToUtf8(Run));
}

}  // namespace

std::u16string MarkupToWide(std::string_view Text) {
  std::u16string out;
  out.reserve(Text.size());
  std::size_t i = 0;
  while (i < Text.size()) {
    if (Text[i] == '@') {
      out.push_back(kDiameterSign);
      ++i;
    } else if (Text[i] == '{') {
      // An unclosed brace takes the rest of the text as the name.
      const std::size_t close = std::min(Text.find('}', i + 1), Text.size());
      const char32_t code = MarkupCode(Text.substr(i + 1, close - i - 1));
      if (code != 0) {
        AppendUtf16(out, code);
        i = std::min(close + 1, Text.size());
      } else {
        out.push_back(u'{');
        ++i;
      }
    } else {
      const std::size_t end = std::min(Text.find_first_of("@{", i), Text.size());
      out += RunToWide(Text.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

TAutoValue CmToPoints(double Cm) {
  return Cm * kPointsPerCm;
}

}  // namespace kv
