/*
 * Converts text between Windows-1250 bytes, UTF-8, UTF-16 and code points. kHighHalf maps the
 * upper byte half to Unicode, and a copy sorted by code point serves the reverse lookup by binary
 * search. kUpper is built at compile time and works on code-page bytes, so upper-casing goes from
 * UTF-8 to a byte and back. All decoding goes through ReadSequence, which reads leniently.
 * NextCodePoint turns a failed read into U+FFFD and a one-byte step, while IsUtf8 and FitsCp1250
 * also apply IsShortestScalar to reject what the lenient reader lets pass.
 */
#include "platform/CodePage.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

// Unicode of the bytes 0x80..0xFF; the undefined bytes map to the C1 control of
// the same value.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  //
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  //
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  //
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  //
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  //
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  //
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  //
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  //
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  //
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  //
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  //
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  //
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Upper-case byte of every Windows-1250 byte (identity where there is none).
constexpr std::array<unsigned char, 256> MakeUpperTable() {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i)
    t[i] = static_cast<unsigned char>(i);
  // ASCII lower-case letters sit exactly 32 above their capitals, so 'a' (0x61) maps to 'A'
  // (0x41).
  for (int c = 'a'; c <= 'z'; ++c)
    t[c] = static_cast<unsigned char>(c - 32);
  // š ś ť ž ź
  for (int c : {0x9A, 0x9C, 0x9D, 0x9E, 0x9F})
    t[c] = static_cast<unsigned char>(c - 0x10);
  t[0xB3] = 0xA3;  // ł
  t[0xB9] = 0xA5;  // ą
  t[0xBA] = 0xAA;  // ş
  t[0xBE] = 0xBC;  // ľ
  t[0xBF] = 0xAF;  // ż
  // 0xE0..0xFE map to 0xC0..0xDE; the loop stops at 0xFE, so 0xFF keeps its identity entry.
  for (int c = 0xE0; c <= 0xFE; ++c)
    if (c != 0xF7) t[c] = static_cast<unsigned char>(c - 0x20);  // ÷ has no case
  return t;
}
// Built at compile time because MakeUpperTable is constexpr; its 256 entries cover every byte, so
// indexing by any unsigned char stays in range.
constexpr std::array<unsigned char, 256> kUpper = MakeUpperTable();

char32_t ByteToCodePoint(unsigned char b) {
  // Bytes below 0x80 are ASCII and equal their own code point.
  return b < 0x80 ? b : kHighHalf[b - 0x80];
}

// The upper half's code points in ascending order, each with its byte: a character is
// found by a binary search rather than a walk through all 128.
struct TCodePointByte {
  char16_t CodePoint;
  unsigned char Byte;
};
constexpr std::array<TCodePointByte, 128> MakeHighHalfByCodePoint() {
  std::array<TCodePointByte, 128> t{};
  for (int i = 0; i < 128; ++i)
    t[i] = {kHighHalf[i], static_cast<unsigned char>(0x80 + i)};
  // Ordered by CodePoint alone; the lower_bound in CodePointToCp1250 depends on this order.
  std::sort(t.begin(), t.end(), [](TCodePointByte a, TCodePointByte b) { return a.CodePoint < b.CodePoint; });
  return t;
}
constexpr std::array<TCodePointByte, 128> kHighHalfByCodePoint = MakeHighHalfByCodePoint();

constexpr char32_t kReplacement = 0xFFFD;  // the replacement character

// One UTF-8 sequence as read leniently: any lead byte of one to four bytes with its
// continuation bytes, so overlong forms, surrogates and values past Unicode pass.
struct TUtf8Sequence {
  char32_t CodePoint = 0;
  std::size_t Length = 0;  // bytes; 0 for a malformed byte at the start
};

// The lead byte's high bits give the number of continuation bytes. A lone continuation byte
// (10xxxxxx) or a byte from 0xF8 up gives -1. Example: C3 A9 has extra 1, cp starts at 0x03, then
// (0x03 << 6) | 0x29 = 0xE9.
TUtf8Sequence ReadSequence(std::string_view Bytes, std::size_t At) {
  const unsigned char c = static_cast<unsigned char>(Bytes[At]);
  const int extra = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
  // A sequence cut short by the end of the text counts as malformed as a whole, so its lead byte
  // alone is reported and skipped.
  if (extra < 0 || At + static_cast<std::size_t>(extra) >= Bytes.size()) return {};
  char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char d = static_cast<unsigned char>(Bytes[At + static_cast<std::size_t>(k)]);
    if ((d & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (d & 0x3F);
  }
  return {cp, static_cast<std::size_t>(extra) + 1};
}

// Well-formed UTF-8 as the standard has it: a Unicode scalar value (no surrogate,
// nothing above U+10FFFF) in its shortest form.
bool IsShortestScalar(const TUtf8Sequence& Seq) {
  const char32_t cp = Seq.CodePoint;
  // C0 80 decodes to 0 with Length 2, but the shortest form of 0 takes 1 byte, so it is rejected.
  const std::size_t shortest = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
  return Seq.Length == shortest && !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF;
}

}  // namespace

// The form is chosen by the size of cp. Example: 0xE9 is below 0x800, so it becomes 0xC0 | 0x03
// and 0x80 | 0x29, giving C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

char32_t NextCodePoint(std::string_view utf8, std::size_t& pos) {
  const TUtf8Sequence seq = ReadSequence(utf8, pos);
  // Advancing by at least one byte guarantees progress on a malformed byte, so every loop over the
  // text ends.
  pos += std::max<std::size_t>(seq.Length, 1);
  return seq.Length > 0 ? seq.CodePoint : kReplacement;
}

std::u32string Utf8ToCodePoints(std::string_view s) {
  std::u32string out;
  // No text decodes to more code points than it has bytes, so this reserve is enough.
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();)
    out.push_back(NextCodePoint(s, i));
  return out;
}

std::string CodePointsToUtf8(std::u32string_view cps) {
  std::string out;
  out.reserve(cps.size());
  for (char32_t cp : cps)
    AppendUtf8(out, cp);
  return out;
}

int CodePointToCp1250(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  // lower_bound finds the first entry not below cp. It is a hit only when that entry's code point
  // equals cp exactly.
  const auto found = std::lower_bound(kHighHalfByCodePoint.begin(), kHighHalfByCodePoint.end(), cp,
                                      [](TCodePointByte e, char32_t c) { return e.CodePoint < c; });
  return found != kHighHalfByCodePoint.end() && found->CodePoint == cp ? found->Byte : -1;
}

bool FitsCp1250(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const TUtf8Sequence seq = ReadSequence(utf8, i);
    // Unlike Utf8ToCp1250, this requires strict UTF-8, so an overlong or surrogate sequence fails
    // even where its value would have a byte.
    if (seq.Length == 0 || !IsShortestScalar(seq) || CodePointToCp1250(seq.CodePoint) < 0) return false;
    i += seq.Length;
  }
  return true;
}

std::string Cp1250ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes)
    AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(ch)));
  return out;
}

std::string Utf8ToCp1250(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char32_t cp : Utf8ToCodePoints(utf8)) {
    int b = CodePointToCp1250(cp);
    // Any code point without a byte becomes '?', including the U+FFFD that a malformed byte
    // decodes to.
    out.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

std::string UpperCaseCp1250(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char32_t cp : Utf8ToCodePoints(utf8)) {
    int b = CodePointToCp1250(cp);
    // The upper-case byte is mapped back through ByteToCodePoint, so the result stays UTF-8.
    // Example: 'a' gives byte 0x61, kUpper gives 0x41, and 'A' is appended.
    AppendUtf8(out, b < 0 ? cp : ByteToCodePoint(kUpper[static_cast<unsigned char>(b)]));
  }
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  auto blank = [](char ch) {
    const unsigned char b = static_cast<unsigned char>(ch);
    // The test is per byte. Bytes of multi-byte UTF-8 are all 0x80 or more, so they are never
    // trimmed.
    return b <= ' ' || b == 127;
  };
  std::size_t b = 0, e = text.size();
  while (b < e && blank(text[b]))
    ++b;
  // Stopping at b means all-blank text gives an empty view.
  while (e > b && blank(text[e - 1]))
    --e;
  return text.substr(b, e - b);
}

std::string BlankControlCharacters(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    const char32_t cp = NextCodePoint(utf8, i);
    // A malformed byte reads as the replacement character and advances by one byte.
    const bool malformed = cp == kReplacement && i == start + 1;
    // A malformed byte is judged by its own value. A lone 0x85 falls in the C1 range and is
    // blanked, while a lone 0xC3 at the end is copied unchanged.
    const char32_t shown = malformed ? static_cast<unsigned char>(utf8[start]) : cp;
    // This also blanks C1 controls written as proper two-byte sequences (C2 80 to C2 9F).
    if (shown < 32 || shown == 127 || (shown >= 0x80 && shown < 0xA0))
      out.push_back(' ');
    else
      out.append(utf8.substr(start, i - start));
  }
  return out;
}

std::size_t Utf8Length(std::string_view utf8) {
  std::size_t count = 0;
  // One count per NextCodePoint call. Example: C3 A9 21 gives 2.
  for (std::size_t i = 0; i < utf8.size(); ++count)
    NextCodePoint(utf8, i);
  return count;
}

bool IsUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const TUtf8Sequence seq = ReadSequence(bytes, i);
    if (seq.Length == 0 || !IsShortestScalar(seq)) return false;
    i += seq.Length;
  }
  return true;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  // Code points below 0x10000 fit one UTF-16 unit.
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    // U+1F600 less 0x10000 is 0xF600. Its top ten bits, 0x3D, give D83D, and its low ten bits,
    // 0x200, give DE00.
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (char32_t cp : Utf8ToCodePoints(utf8))
    AppendUtf16(out, cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : cp);
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    char32_t cp = u;
    // A high surrogate directly followed by a low one combines into one code point; ++i consumes
    // the low unit.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[++i] - 0xDC00);
    else if (u >= 0xD800 && u <= 0xDFFF)
      cp = kReplacement;
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace kv
