// Printf-style texts: Format(template, {values}) with %s, %d, %.Nf and %%.
// Format makes texts people read, so %.Nf writes the decimal comma, whatever the
// process locale says; numbers for files go through FixedText with their own mark.
// Nothing here reads or depends on the C or C++ locale.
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

// The decimal mark of every number a person reads.
inline constexpr char kReadersDecimalMark = ',';

// Fixed notation with `digits` decimals and the given mark: rounded to 15
// significant digits, then half away from zero at the last decimal; scientific
// notation for values of 1e15 and more. Shared by Format and the number texts.
std::string FixedText(double value, int digits, char mark);

}  // namespace kv
