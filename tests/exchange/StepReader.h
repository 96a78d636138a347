// A small reader of STEP physical files (ISO 10303-21) for checking written IFC
// files: splits the CR LF lines, parses the header records and every "#n=...;"
// entity of the DATA section into a tree of values, and reports what is malformed.
#pragma once

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace kv::test {

// One parsed STEP parameter. Kind says which field carries it: Text for String, Number, Enum and a
// Typed value's type name, RefNumber for Ref, and Items for List and Typed. Unset stands for "$",
// and also for a failed parse, since Fail returns a default value.
struct TStepValue {
  enum TKind { Unset, Derived, Ref, String, Number, Enum, List, Typed };
  TKind Kind = Unset;
  std::string Text;  // string contents (quotes removed, '' undone), number or enum text, type name
  int RefNumber = 0;
  std::vector<TStepValue> Items;  // list items, or a typed value's parameters

  // std::stod reads "1.E-05" as 1e-5 and "0." as 0, but throws on text that does not start with a
  // number, so call it only on Number values.
  double AsNumber() const { return std::stod(Text); }
};

struct TStepEntity {
  int Number = 0;
  std::string Type;
  std::vector<TStepValue> Args;
};

struct TStepFile {
  std::vector<std::string> Lines;
  std::vector<TStepValue> Header;       // FILE_DESCRIPTION, FILE_NAME, FILE_SCHEMA
  std::vector<TStepEntity> Entities;    // in file order
  // When an entity number repeats, this map points at the later entity, while both entities stay
  // in Entities.
  std::map<int, std::size_t> ByNumber;  // entity number -> index in Entities
  std::vector<std::string> Errors;

  // Both at() calls throw std::out_of_range for a number the file does not define, so a dangling
  // reference in a test shows up as an exception.
  const TStepEntity& Get(int Number) const { return Entities.at(ByNumber.at(Number)); }
  const TStepEntity& Deref(const TStepValue& V) const { return Get(V.RefNumber); }
};

class TStepParser {
 public:
  // s_ keeps a reference to Text, so the string must outlive the parser; a temporary argument
  // would leave s_ dangling.
  explicit TStepParser(const std::string& Text) : s_(Text) {}

  // One value; sets ok() false on malformed input.
  TStepValue Value() {
    // No blanks are skipped anywhere in the parser: in "(#1, #2)" the blank after the comma is an
    // unexpected character.
    TStepValue v;
    if (pos_ >= s_.size()) return Fail("value expected");
    const char ch = s_[pos_];
    if (ch == '$') {
      ++pos_;
    } else if (ch == '*') {
      v.Kind = TStepValue::Derived;
      ++pos_;
    } else if (ch == '#') {
      ++pos_;
      v.Kind = TStepValue::Ref;
      // A number too large for int makes std::stoi throw instead of failing the parse.
      const std::string digits = Digits();
      if (digits.empty()) return Fail("reference without number");
      v.RefNumber = std::stoi(digits);
    } else if (ch == '\'') {
      v.Kind = TStepValue::String;
      ++pos_;
      for (;;) {
        if (pos_ >= s_.size()) return Fail("unterminated string");
        const char c = s_[pos_++];
        if (c == '\'') {
          // A doubled quote inside a string stands for one quote, so 'it''s' yields the text it's
          // and the string goes on.
          if (pos_ < s_.size() && s_[pos_] == '\'') {
            v.Text += '\'';
            ++pos_;
            continue;
          }
          break;
        }
        // Only printable ASCII is allowed, so backslash escapes stay in Text exactly as written.
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
          return Fail("non-ASCII text");
        v.Text += c;
      }
    } else if (ch == '.') {
      v.Kind = TStepValue::Enum;
      // The enumeration runs to the next dot, and Text keeps both dots: ".T." stays ".T.". The
      // letters in between are not checked.
      const std::size_t end = s_.find('.', pos_ + 1);
      if (end == std::string::npos) return Fail("unterminated enumeration");
      v.Text = s_.substr(pos_, end - pos_ + 1);
      pos_ = end + 1;
    } else if (ch == '(') {
      v.Kind = TStepValue::List;
      v.Items = Params();
    } else if (ch == '-' || ch == '+' || std::isdigit(static_cast<unsigned char>(ch))) {
      v.Kind = TStepValue::Number;
      v.Text = Real();
    } else if (std::isupper(static_cast<unsigned char>(ch))) {
      v.Kind = TStepValue::Typed;
      v.Text = Keyword();
      v.Items = Params();
    } else {
      return Fail(std::string("unexpected character ") + ch);
    }
    return v;
  }

  // "(" value {"," value} ")" or "()".
  std::vector<TStepValue> Params() {
    // If a value fails, the items read so far come back with the Unset value last, and ok() is
    // false. After an item, anything but "," or ")" fails in Eat.
    std::vector<TStepValue> items;
    if (!Eat('(')) return items;
    if (pos_ < s_.size() && s_[pos_] == ')') {
      ++pos_;
      return items;
    }
    for (;;) {
      items.push_back(Value());
      if (!ok_) return items;
      if (pos_ < s_.size() && s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      Eat(')');
      return items;
    }
  }

  // The keyword stops at the first character that is not an uppercase letter, digit or underscore,
  // so lowercase letters end it.
  std::string Keyword() {
    const std::size_t start = pos_;
    while (pos_ < s_.size() && (std::isupper(static_cast<unsigned char>(s_[pos_])) ||
                                std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_'))
      ++pos_;
    if (pos_ == start) Fail("keyword expected");
    return s_.substr(start, pos_ - start);
  }

  std::string Digits() {
    const std::size_t start = pos_;
    while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_])))
      ++pos_;
    return s_.substr(start, pos_ - start);
  }

  // A STEP real needs a "." after its digits: 7000.0000, 0., 1.E-05.
  std::string Real() {
    // pos_ must be in range here, because Value checks it before it calls Real. Tracing "-1.E-05":
    // the sign, the digits "1", then ".", no digits, "E", "-", "05". Without a dot, digits alone
    // such as "7000" are returned without an error, and an exponent is looked for only after a
    // dot.
    const std::size_t start = pos_;
    if (s_[pos_] == '-' || s_[pos_] == '+') ++pos_;
    const bool integer = !Digits().empty();
    if (!integer) Fail("digits expected");
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      Digits();
      if (pos_ < s_.size() && s_[pos_] == 'E') {
        ++pos_;
        if (pos_ < s_.size() && (s_[pos_] == '-' || s_[pos_] == '+')) ++pos_;
        if (Digits().empty()) Fail("exponent digits expected");
      }
    }
    return s_.substr(start, pos_ - start);
  }

  bool Eat(char Ch) {
    if (pos_ < s_.size() && s_[pos_] == Ch) {
      ++pos_;
      return true;
    }
    Fail(std::string("'") + Ch + "' expected");
    return false;
  }

  // After any Fail this is true as well, because Fail moves pos_ to the end, so callers check ok()
  // first.
  bool AtEnd() const { return pos_ == s_.size(); }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  // Only the first message is kept, with its offset and the whole text. Moving pos_ to the end
  // stops every loop above.
  TStepValue Fail(const std::string& What) {
    if (ok_) error_ = What + " at " + std::to_string(pos_) + " in " + s_;
    ok_ = false;
    pos_ = s_.size();
    return {};
  }

  const std::string& s_;
  std::size_t pos_ = 0;
  bool ok_ = true;
  std::string error_;
};

// Each header record or entity must fit on one line ending in ";", because lines are split only at
// CR LF and never joined.
inline TStepFile ReadStep(const std::string& Content) {
  TStepFile f;
  std::size_t start = 0;
  while (start < Content.size()) {
    // A lone LF does not end a line here; it stays inside the line and is reported as a stray line
    // break below.
    const std::size_t end = Content.find("\r\n", start);
    if (end == std::string::npos) {
      f.Errors.push_back("last line without CR LF");
      break;
    }
    f.Lines.push_back(Content.substr(start, end - start));
    start = end + 2;
  }
  enum { Before, Header, BetweenSections, Data, After } part = Before;
  for (const std::string& line : f.Lines) {
    if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos)
      f.Errors.push_back("stray line break in " + line);
    // A wrong first line is reported and then handled as a header line instead of being skipped.
    if (part == Before) {
      if (line != "ISO-10303-21;") f.Errors.push_back("first line " + line);
      part = Header;
      if (line == "ISO-10303-21;") continue;
    }
    if (line == "HEADER;" || line == "DATA;") {
      part = line == "DATA;" ? Data : Header;
      continue;
    }
    if (line == "ENDSEC;") {
      part = BetweenSections;
      continue;
    }
    // Any record after this marker falls to the last branch and is reported as outside a section.
    if (line == "END-ISO-10303-21;") {
      part = After;
      continue;
    }
    if (line.empty() || line.back() != ';') {
      f.Errors.push_back("line without ';': " + line);
      continue;
    }
    const std::string body = line.substr(0, line.size() - 1);
    if (part == Header) {
      TStepParser p(body);
      f.Header.push_back(p.Value());
      // The error names the parser's message, or the whole line when parsing succeeded but text
      // was left after the value.
      if (!p.ok() || !p.AtEnd()) f.Errors.push_back("header: " + (p.ok() ? line : p.error()));
    } else if (part == Data) {
      const std::size_t eq = body.find('=');
      TStepEntity e;
      if (body.empty() || body[0] != '#' || eq == std::string::npos) {
        f.Errors.push_back("not an entity: " + line);
        continue;
      }
      // For "#12=IFCWALL(...)" the number is the text between "#" and "=", here 12. A non-numeric
      // part, as in "#=X()", makes std::stoi throw.
      e.Number = std::stoi(body.substr(1, eq - 1));
      const std::string text = body.substr(eq + 1);
      TStepParser p(text);
      e.Type = p.Keyword();
      e.Args = p.Params();
      if (!p.ok() || !p.AtEnd()) f.Errors.push_back("entity: " + (p.ok() ? line : p.error()));
      if (f.ByNumber.count(e.Number)) f.Errors.push_back("number used twice: " + line);
      // An entity is kept even when its parse failed, so Get still finds it by number.
      f.ByNumber[e.Number] = f.Entities.size();
      f.Entities.push_back(std::move(e));
    } else {
      f.Errors.push_back("line outside a section: " + line);
    }
  }
  if (part != After) f.Errors.push_back("no END-ISO-10303-21;");
  return f;
}

// Every reference inside a value, in order.
inline void CollectRefs(const TStepValue& V, std::vector<int>& Refs) {
  // The walk is depth-first and keeps duplicates, so a number appears once for each time it is
  // referenced.
  if (V.Kind == TStepValue::Ref) Refs.push_back(V.RefNumber);
  for (const TStepValue& item : V.Items)
    CollectRefs(item, Refs);
}

}  // namespace kv::test
