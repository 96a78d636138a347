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
  TMarkupScanner scanner(Text);
  for (TMarkupPiece piece; scanner.Next(piece);) {
    switch (piece.Kind) {
      case TMarkupKind::Diameter:
        out.push_back(kDiameterSign);
        break;
      case TMarkupKind::Token:
        AppendUtf16(out, piece.Code);
        break;
      case TMarkupKind::Run:
        out += RunToWide(piece.Text);
        break;
    }
  }
  return out;
}

TAutoValue CmToPoints(double Cm) {
  return Cm * kPointsPerCm;
}

}  // namespace kv
