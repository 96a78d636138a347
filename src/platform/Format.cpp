/*
 * Number and template texts built without the C or C++ locale. FixedText rounds a double to 15
 * significant digits with to_chars, then does its own decimal rounding on the digit string, so
 * every platform gives the same text. Format walks its template once, consuming its values in
 * order. Doubles are written through FixedText with the readers' comma, except under %d, where the
 * mark is a point and there are no decimals.
 */
#include "platform/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kv {

std::string FixedText(double value, int digits, char mark) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Digits are clamped to 0..18.
  if (digits < 0) digits = 0;
  if (digits > 18) digits = 18;
  const bool negative = std::signbit(value);
  const double mag = std::fabs(value);

  // 15 significant digits first, as d.dddddddddddddde±xx; to_chars, unlike printf,
  // never writes the locale's decimal mark.
  char buf[64];
  // Precision 14 in scientific form means one digit before the point and 14 after, so mant
  // collects exactly 15 digits.
  const char* const end = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, 14).ptr;
  std::string mant;
  const char* p = buf;
  for (; p != end && *p != 'e'; ++p)
    if (*p != '.') mant.push_back(*p);
  int exp10 = 0;
  // from_chars accepts a leading '-' but not '+', so only a '+' is stepped over.
  if (p != end && p + 1 != end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exp10);

  // Example: 1e15 gives exp10 15 and the text "1,00000000000000E+015"; %+04d writes the sign and
  // at least three digits.
  if (mag != 0 && exp10 >= 15) {
    // Too many digits before the mark: scientific notation like 1.00000000000000E+015.
    std::string s = negative ? "-" : "";
    s += mant[0];
    s += mark;
    s += mant.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%+04d", exp10);
    return s + e;
  }

  // The digits of the 15-digit mantissa placed around the decimal point (after
  // `intLen` digits), then rounded half away from zero at the last decimal.
  std::string digitsAll;
  int intLen;
  if (mag == 0) {
    digitsAll = "0";
    intLen = 1;
  } else if (exp10 >= 0) {
    digitsAll = mant;
    intLen = exp10 + 1;
  } else {
    // Example: 0.004 has mant "400000000000000" and exp10 -3, so digitsAll becomes
    // "000400000000000".
    digitsAll = std::string(static_cast<std::size_t>(-exp10), '0') + mant;
    intLen = 1;  // the first zero of the padding is the integer digit
  }
  const std::size_t need = static_cast<std::size_t>(intLen + digits + 1);
  if (digitsAll.size() < need) digitsAll.append(need - digitsAll.size(), '0');
  std::string kept = digitsAll.substr(0, static_cast<std::size_t>(intLen + digits));
  // Rounding looks only at the digit just past the last kept decimal. Example: 2.675 with 2 digits
  // reads "267500000000000", keeps "267", sees '5', and gives "268", so the text is 2,68.
  const bool roundUp = digitsAll[static_cast<std::size_t>(intLen + digits)] >= '5';
  if (roundUp) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0) {
      if (kept[static_cast<std::size_t>(i)] == '9') {
        kept[static_cast<std::size_t>(i)] = '0';
        --i;
      } else {
        ++kept[static_cast<std::size_t>(i)];
        break;
      }
    }
    // The carry ran out of digits. Example: 9.999 with 2 digits turns "999" into "000", becomes
    // "1000" with intLen 2, and reads 10,00.
    if (i < 0) {
      kept.insert(kept.begin(), '1');
      ++intLen;
    }
  }
  std::string intPart = kept.substr(0, static_cast<std::size_t>(intLen));
  std::string frac = kept.substr(static_cast<std::size_t>(intLen));
  std::size_t nz = intPart.find_first_not_of('0');
  // Leading zeros come from the padding or a carry, and are dropped down to a single "0".
  intPart = nz == std::string::npos ? "0" : intPart.substr(nz);

  // Example: -0.004 with 2 digits rounds to 0,00, which is written without a minus.
  const bool isZero = intPart == "0" && frac.find_first_not_of('0') == std::string::npos;
  std::string s = (negative && !isZero) ? "-" : "";
  s += intPart;
  if (digits > 0) {
    s += mark;
    s += frac;
  }
  return s;
}

std::string Format(std::string_view tmpl, std::initializer_list<FormatValue> values) {
  std::string out;
  out.reserve(tmpl.size() + 16 * values.size());
  auto next = values.begin();
  auto textOf = [](const FormatArg& a) -> std::string {
    if (auto s = std::get_if<std::string>(&a)) return *s;
    if (auto i = std::get_if<long long>(&a)) return std::to_string(*i);
    // A double under %s gets two decimals with the readers' mark.
    return FixedText(std::get<double>(a), 2, kReadersDecimalMark);
  };
  for (std::size_t i = 0; i < tmpl.size(); ++i) {
    char c = tmpl[i];
    // A '%' as the last character is copied as it is.
    if (c != '%' || i + 1 >= tmpl.size()) {
      out.push_back(c);
      continue;
    }
    std::size_t j = i + 1;
    if (tmpl[j] == '%') {
      out.push_back('%');
      i = j;
      continue;
    }
    int decimals = -1;
    if (tmpl[j] == '.') {
      std::size_t k = j + 1;
      int n = 0;
      while (k < tmpl.size() && tmpl[k] >= '0' && tmpl[k] <= '9')
        n = n * 10 + (tmpl[k++] - '0');
      decimals = n;
      j = k;
    }
    if (j >= tmpl.size()) {
      out.append(tmpl.substr(i));
      break;
    }
    char spec = tmpl[j];
    // The text from '%' through the unknown character is copied, so "%x" stays "%x".
    if (spec != 's' && spec != 'd' && spec != 'f') {
      out.append(tmpl.substr(i, j - i + 1));
      i = j;
      continue;
    }
    if (next == values.end()) {
      i = j;
      continue;
    }
    const FormatArg& a = (next++)->Value;
    if (spec == 'f') {
      double v = std::holds_alternative<double>(a)      ? std::get<double>(a)
                 : std::holds_alternative<long long>(a) ? static_cast<double>(std::get<long long>(a))
                                                        : NAN;
      // A string under %f is written as it stands. A long long is converted to double, and the
      // default is 6 decimals.
      out += std::holds_alternative<std::string>(a)
                 ? std::get<std::string>(a)
                 : FixedText(v, decimals < 0 ? 6 : decimals, kReadersDecimalMark);
    } else if (spec == 'd' && std::holds_alternative<double>(a)) {
      // A double under %d is rounded half away from zero to an integer, so 2.5 gives "3".
      out += FixedText(std::get<double>(a), 0, '.');
    } else {
      out += textOf(a);
    }
    i = j;
  }
  return out;
}

}  // namespace kv
