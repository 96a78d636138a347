// Printf-style texts: Format(template, {values}) with %s, %d, %.Nf and %%.
// %.Nf uses the regional decimal separator, a process-wide setting that starts as
// the system locale's decimal mark; tests set it to "," or "." explicitly.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace kv {

using FormatArg = std::variant<std::string, long long, double>;

struct FormatValue {
  FormatArg Value;
  FormatValue(const std::string& s) : Value(s) {}
  FormatValue(std::string_view s) : Value(std::string(s)) {}
  FormatValue(const char* s) : Value(std::string(s)) {}
  FormatValue(int v) : Value(static_cast<long long>(v)) {}
  FormatValue(long v) : Value(static_cast<long long>(v)) {}
  FormatValue(long long v) : Value(v) {}
  FormatValue(double v) : Value(v) {}
};

// Fills the template with the values in order. A specifier without a value, or
// with a value of the wrong kind, is written as the value's natural text (never
// undefined behaviour); an unknown specifier is copied as it stands.
std::string Format(std::string_view tmpl, std::initializer_list<FormatValue> values);

char DecimalSeparator();
void SetDecimalSeparator(char separator);

// Fixed notation with `digits` decimals and the given mark: rounded to 15
// significant digits, then half away from zero at the last decimal; scientific
// notation for values of 1e15 and more. Shared by Format and the number texts.
std::string FixedText(double value, int digits, char mark);

}  // namespace kv
