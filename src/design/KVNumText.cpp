#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <system_error>

#include "design/KVTypes.h"
#include "platform/CodePage.h"
#include "platform/Format.h"

namespace kv {

std::string FloatToTextPoint(double Value, int Digits) {
  return FixedText(Value, Digits, '.');
}
std::string FloatToTextComma(double Value, int Digits) {
  return FixedText(Value, Digits, ',');
}

namespace {

// Whether a number of the form -?digits[.digits][e±digits] that a double cannot hold is
// too small rather than too large: its first significant digit lies below the units.
bool Underflows(std::string_view Number) {
  std::size_t i = Number[0] == '-' ? 1 : 0;
  long long place = 0;  // decimal exponent of the first significant digit, before the e part
  bool found = false, fraction = false;
  long long intDigits = 0, leadingFractionZeros = 0;
  for (; i < Number.size() && Number[i] != 'e' && Number[i] != 'E'; ++i) {
    const char c = Number[i];
    if (c == '.') {
      fraction = true;
    } else if (!found && c == '0') {
      if (fraction) ++leadingFractionZeros;
    } else if (!found) {
      found = true;
      place = fraction ? -(leadingFractionZeros + 1) : 0;
      if (!fraction) intDigits = 1;
    } else if (!fraction) {
      ++intDigits;
    }
  }
  if (found && intDigits > 0) place = intDigits - 1;
  long long exponent = 0;
  if (i < Number.size()) {
    const char* e = Number.data() + i + 1;
    if (*e == '+') ++e;
    if (std::from_chars(e, Number.data() + Number.size(), exponent).ec != std::errc())
      exponent = e[0] == '-' ? -100000 : 100000;  // beyond any double either way
  }
  return place + exponent < 0;
}

}  // namespace

bool TextToNumber(std::string_view Text, double& Value) {
  std::string s(TrimBlanks(Text));
  for (char& c : s)
    if (c == ',') c = '.';
  if (s.empty()) return false;

  // sign? digits [. digits] [(E|e) sign? digits], with at least one mantissa digit
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  std::size_t mantDigits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
    ++i, ++mantDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
      ++i, ++mantDigits;
  }
  if (mantDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
      ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  // from_chars reads the point whatever the process locale says (strtod would take the
  // locale's mark and stop at the point under a Croatian one). It takes no plus sign.
  const char* first = s.data() + (s[0] == '+' ? 1 : 0);
  double v = 0;
  const auto [end, ec] = std::from_chars(first, s.data() + s.size(), v);
  if (ec == std::errc::result_out_of_range) {
    if (!Underflows(std::string_view(first, static_cast<std::size_t>(s.data() + s.size() - first))))
      return false;
    v = first[0] == '-' ? -0.0 : 0.0;  // too small for a double: zero, as it always was read
  } else if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) {
    return false;
  }
  Value = v;
  return true;
}

double TextToFloat(std::string_view Text, double Default) {
  double value = 0;
  return TextToNumber(Text, value) ? value : Default;
}

double RoundUpTo(double Value, double Step) {
  if (!(Step > 0)) return Value;
  // The 1e-9 keeps a multiple of Step that carries rounding noise at that multiple.
  return Step * std::ceil(Value / Step - 1e-9);
}

double BarArea(double Diameter) {
  return std::numbers::pi * Diameter * Diameter / 4;
}

double BarMassPerMetre(double Diameter) {
  const double d = Diameter / 1000;
  return d * d * std::numbers::pi * 7850 / 4;  // steel 7850 kg/m3 times the area in m2
}

std::string AsciiText(std::string_view Text) {
  std::string out;
  for (char ch : Utf8ToCp1250(Text)) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b >= 32 && b <= 126) {
      out.push_back(static_cast<char>(b));
      continue;
    }
    switch (b) {
      case 138:
        out.push_back('S');
        break;
      case 142:
        out.push_back('Z');
        break;
      case 154:
        out.push_back('s');
        break;
      case 158:
        out.push_back('z');
        break;
      case 198:
      case 200:
        out.push_back('C');
        break;
      case 230:
      case 232:
        out.push_back('c');
        break;
      case 208:
        out.push_back('D');
        break;
      case 240:
        out.push_back('d');
        break;
      default:
        if (b >= 128) out.push_back('_');  // 0..31 and 127 are dropped
    }
  }
  return out;
}

}  // namespace kv
