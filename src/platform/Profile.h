// Profile (INI) files with the Windows semantics the project file relies on:
// "[Section]" and "Key=Value" lines, names compared without regard to case, values
// trimmed and stripped of one pair of enclosing quotes, writes that replace a key in
// place or add it at the end of its section, and Windows-1250 text on disk (read as
// UTF-8 when another editor saved it so; lines may end in CR LF, LF or CR alone).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kv {

// Largest profile file read. Profiles hold a few hundred bytes; a bound keeps a
// huge file from filling the memory.
inline constexpr std::size_t kMaxProfileFileBytes = std::size_t{16} << 20;  // 16 MB

class TProfileFile {
 public:
  // Reads the file: as UTF-8 when it is well-formed UTF-8 after a byte-order mark, or
  // without one when it holds letters of more than one byte and only letters that
  // Windows-1250 can hold (Windows-1250 "ČŠ" is well-formed UTF-8 of "Ȋ", which it
  // cannot); else as Windows-1250. A file that cannot be read (also no regular
  // file, or larger than kMaxProfileFileBytes), or is no text (NUL bytes: UTF-16 or
  // binary), leaves the profile empty: false with a Croatian error.
  [[nodiscard]] bool Load(const std::string& path, std::string& error);
  // Writes the whole profile (CR LF lines, Windows-1250) in one replace; false with
  // a Croatian message when it cannot be saved, the old file then stays untouched.
  [[nodiscard]] bool Save(const std::string& path, std::string& error) const;

  // The value with every control character as a blank, so no value read carries a
  // line break or a terminal escape sequence.
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // The leading integer of the value (as "12abc" -> 12), or def without one.
  int ReadInteger(const std::string& section, const std::string& key, int def) const;
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  bool HasKey(const std::string& section, const std::string& key) const;
  // The keys of the section that reads them (the first of that name), as written and in
  // their order; none when there is no such section.
  std::vector<std::string> KeysOf(const std::string& section) const;

  // Control characters of the key or value are written as blanks.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  // Removes the key from the section that reads and writes it (the first of that name);
  // nothing when it is not there.
  void EraseKey(const std::string& section, const std::string& key);
  // Removes every section of that name with all its lines; nothing when there is none.
  void EraseSection(const std::string& section);

  std::vector<std::string> Lines;  // UTF-8, without line ends

 private:
  // Index of the section header line, or -1.
  int FindSection(const std::string& section) const;
  // Index of the key line inside the section starting after `header`, or -1.
  int FindKey(int header, const std::string& key) const;
};

}  // namespace kv
