// What two runs of the program may differ in by design, masked so that their files can
// be compared byte for byte.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace kv::test {

// A text without what changes from run to run by design: elapsed times "(N ms)", and
// the identifiers, time stamp and creation time of an IFC file.
inline std::string Masked(const std::string& Text) {
  constexpr std::string_view kGuidAlphabet =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
  constexpr std::size_t kGuidLength = 22;
  std::string out;
  std::size_t start = 0;
  while (start < Text.size()) {
    std::size_t end = Text.find('\n', start);
    end = end == std::string::npos ? Text.size() : end + 1;
    std::string line = Text.substr(start, end - start);
    start = end;
    if (line.rfind("FILE_NAME(", 0) == 0 || line.find("IFCOWNERHISTORY(") != std::string::npos) {
      out += "#\n";
      continue;
    }
    for (std::size_t at = line.find("('"); at != std::string::npos; at = line.find("('", at + 1))
      if (at + 2 + kGuidLength < line.size() && line[at + 2 + kGuidLength] == '\'' &&
          line.substr(at + 2, kGuidLength).find_first_not_of(kGuidAlphabet) == std::string::npos)
        line.replace(at + 2, kGuidLength, "#");
    for (std::size_t at = line.find(" ms)"); at != std::string::npos; at = line.find(" ms)", at + 1)) {
      std::size_t digits = at;
      while (digits > 0 && std::isdigit(static_cast<unsigned char>(line[digits - 1])))
        --digits;
      if (digits < at && digits > 0 && line[digits - 1] == '(') line.replace(digits, at - digits, "#");
    }
    out += line;
  }
  return out;
}

}  // namespace kv::test
