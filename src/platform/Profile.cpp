/*
 * Keeps a profile as a list of UTF-8 lines, so comments, blank lines and unknown lines survive a
 * load and save as they were. Load decodes the bytes and splits them into lines; Save joins them
 * with CR LF and converts back to Windows-1250. FindSection and FindKey turn names into line
 * indexes for the read, write and erase methods. A section runs from its header to the next header
 * line or the end, and names match after trimming and upper-casing in Windows-1250.
 */
#include "platform/Profile.h"

#include <algorithm>
#include <cctype>

#include "platform/CodePage.h"
#include "platform/SafeFile.h"

namespace kv {
namespace {

std::string Trim(const std::string& s) {
  return std::string(TrimBlanks(s));
}

bool SameName(const std::string& a, const std::string& b) {
  return UpperCaseCp1250(Trim(a)) == UpperCaseCp1250(Trim(b));
}

bool IsSectionLine(const std::string& line, std::string* name) {
  const std::string t = Trim(line);
  // Text after the first "]" is ignored, so "[Opći] ; note" names "Opći"; "[]" names the empty
  // section.
  if (t.size() < 2 || t.front() != '[') return false;
  const std::size_t close = t.find(']');
  if (close == std::string::npos) return false;
  if (name) *name = t.substr(1, close - 1);
  return true;
}

// Key of a "Key=Value" line; false for comments and lines without "=".
bool KeyOf(const std::string& line, std::string& key, std::string& value) {
  const std::string t = Trim(line);
  if (t.empty() || t[0] == ';') return false;
  const std::size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(t.substr(0, eq));
  value = Trim(t.substr(eq + 1));
  return true;
}

}  // namespace

bool TProfileFile::Load(const std::string& path, std::string& error) {
  Lines.clear();
  std::string bytes;
  if (!ReadFileContent(path, bytes, error, kMaxProfileFileBytes)) return false;
  // Checked before any decoding, so a UTF-16 file is refused instead of being read as
  // Windows-1250.
  if (bytes.find('\0') != std::string::npos) {
    error = "Datoteka " + path + " nije tekst u kodnoj stranici Windows-1250 (UTF-16 ili binarna datoteka).";
    return false;
  }
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  const bool marked = bytes.rfind(kUtf8Mark, 0) == 0;
  const std::string_view body = std::string_view(bytes).substr(marked ? kUtf8Mark.size() : 0);
  // Windows-1250 letters may happen to form UTF-8 ("ČŠ" is the bytes of "Ȋ"), but hardly
  // ever UTF-8 of letters that Windows-1250 holds: without a mark, such text is UTF-8.
  const bool multiByte = std::any_of(body.begin(), body.end(), [](char ch) { return ch & 0x80; });
  // A marked file that is not well-formed UTF-8 is read as Windows-1250 without its mark; an
  // unmarked file of plain ASCII bytes also goes through the Windows-1250 conversion.
  const bool utf8 = marked ? IsUtf8(body) : multiByte && FitsCp1250(body);
  const std::string text = utf8 ? std::string(body) : Cp1250ToUtf8(body);
  std::size_t start = 0;
  // "a\r\nb\rc" gives "a", "b", "c"; "a\n\n" gives "a" and one empty line, because the loop stops
  // once start reaches the end and adds no line after the last line end.
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    Lines.push_back(text.substr(start, end - start));
    // CR LF is one line end; CR or LF alone each end a line.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return true;
}

bool TProfileFile::Save(const std::string& path, std::string& error) const {
  std::string text;
  for (const std::string& line : Lines)
    text += line + "\r\n";
  // Every line gets its CR LF, the last one included.
  return ReplaceFileContent(path, Utf8ToCp1250(text), error);
}

int TProfileFile::FindSection(const std::string& section) const {
  std::string name;
  for (std::size_t i = 0; i < Lines.size(); ++i)
    if (IsSectionLine(Lines[i], &name) && SameName(name, section)) return static_cast<int>(i);
  return -1;
}

int TProfileFile::FindKey(int header, const std::string& key) const {
  std::string k, v;
  // Stops at the next header, so a key of the same name in a later section is not found.
  for (std::size_t i = static_cast<std::size_t>(header) + 1; i < Lines.size(); ++i) {
    if (IsSectionLine(Lines[i], nullptr)) break;
    if (KeyOf(Lines[i], k, v) && SameName(k, key)) return static_cast<int>(i);
  }
  return -1;
}

bool TProfileFile::HasKey(const std::string& section, const std::string& key) const {
  const int h = FindSection(section);
  return h >= 0 && FindKey(h, key) >= 0;
}

std::vector<std::string> TProfileFile::KeysOf(const std::string& section) const {
  std::vector<std::string> keys;
  const int h = FindSection(section);
  std::string k, v;
  // The h >= 0 test is needed: for h = -1 the start index wraps to 0 and would scan the whole
  // file.
  for (std::size_t i = static_cast<std::size_t>(h) + 1; h >= 0 && i < Lines.size(); ++i) {
    if (IsSectionLine(Lines[i], nullptr)) break;
    if (KeyOf(Lines[i], k, v)) keys.push_back(k);
  }
  return keys;
}

std::string TProfileFile::ReadString(const std::string& section, const std::string& key,
                                     const std::string& def) const {
  const int h = FindSection(section);
  const int i = h < 0 ? -1 : FindKey(h, key);
  if (i < 0) return def;
  std::string k, v;
  KeyOf(Lines[static_cast<std::size_t>(i)], k, v);
  v = Trim(BlankControlCharacters(v));
  // One pair is removed only when both ends match: "'x'" gives x, but "\"x'" stays as written.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

int TProfileFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
  const std::string v = ReadString(section, key, "");
  std::size_t i = 0;
  bool negative = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
  if (i >= v.size() || !std::isdigit(static_cast<unsigned char>(v[i]))) return def;
  long long n = 0;
  // The loop stops once the number reaches a billion, so "12345678901" reads as 1234567890.
  while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])) && n < 1000000000LL)
    n = n * 10 + (v[i++] - '0');
  return static_cast<int>(negative ? -n : n);
}

bool TProfileFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  // "2" reads true; "yes" has no leading digit and gives def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TProfileFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // A line break inside a value would start a line of its own, which could read back
  // as another key or section: every control character is written as a blank.
  const std::string line = BlankControlCharacters(key + "=" + value);
  int h = FindSection(section);
  // A new section goes at the end of the file, with no blank line before its header.
  if (h < 0) {
    Lines.push_back("[" + section + "]");
    Lines.push_back(line);
    return;
  }
  const int i = FindKey(h, key);
  if (i >= 0) {
    Lines[static_cast<std::size_t>(i)] = line;
    return;
  }
  // After the last non-blank line of the section.
  std::size_t at = static_cast<std::size_t>(h) + 1;
  for (std::size_t j = at; j < Lines.size() && !IsSectionLine(Lines[j], nullptr); ++j)
    if (!Trim(Lines[j]).empty()) at = j + 1;
  Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(at), line);
}

void TProfileFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TProfileFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TProfileFile::EraseKey(const std::string& section, const std::string& key) {
  const int h = FindSection(section);
  if (h < 0) return;
  // FindKey runs again after each erase because the indexes shift, so every line of that key in
  // the first section goes.
  for (int i = FindKey(h, key); i >= 0; i = FindKey(h, key))
    Lines.erase(Lines.begin() + i);
}

void TProfileFile::EraseSection(const std::string& section) {
  // Searching again after each erase also removes later sections of the same name.
  for (int h = FindSection(section); h >= 0; h = FindSection(section)) {
    std::size_t end = static_cast<std::size_t>(h) + 1;
    while (end < Lines.size() && !IsSectionLine(Lines[end], nullptr))
      ++end;
    Lines.erase(Lines.begin() + h, Lines.begin() + static_cast<std::ptrdiff_t>(end));
  }
}

}  // namespace kv
