// Windows-1250 text at the file boundaries: conversion to and from the UTF-8 used
// everywhere inside the program, the code page's upper-case mapping, counting
// characters (not bytes) of UTF-8 text, and UTF-16 for the automation interface.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

// Windows-1250 bytes to UTF-8. The five bytes the code page leaves undefined
// (0x81, 0x83, 0x88, 0x90, 0x98) become the C1 controls of the same number, as
// the platform's own conversion does, so every byte string survives a round trip.
std::string Cp1250ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1250 bytes; a character the code page cannot hold becomes "?".
// Malformed UTF-8 sequences also become "?".
std::string Utf8ToCp1250(std::string_view utf8);

// The Windows-1250 byte of one Unicode code point, or -1 when the code page has none.
int CodePointToCp1250(char32_t cp);

// True when the bytes are well-formed UTF-8 (as IsUtf8) and every character they
// hold has a byte in Windows-1250.
bool FitsCp1250(std::string_view utf8);

// Upper case by the letters of Windows-1250 (č -> Č, š -> Š, ...); other
// characters, including those outside the code page, are left as they are.
std::string UpperCaseCp1250(std::string_view utf8);

// The text without leading and trailing blanks and control characters (bytes up to
// 32, and 127); UTF-8 sequences are never cut, their bytes are all above 127.
std::string_view TrimBlanks(std::string_view text);

// The text with every control character as a blank: C0 (below 32), DEL and C1 (U+0080
// to U+009F, also as a lone malformed byte), so no line break or terminal escape
// sequence survives. Other malformed bytes stay as they are.
std::string BlankControlCharacters(std::string_view utf8);

// Number of characters of UTF-8 text (a malformed byte counts as one character).
std::size_t Utf8Length(std::string_view utf8);

// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD.
std::u32string Utf8ToCodePoints(std::string_view utf8);
// The code point of the character at pos, which moves past it; a malformed byte
// gives U+FFFD and moves one byte on. pos must lie inside utf8.
char32_t NextCodePoint(std::string_view utf8, std::size_t& pos);
std::string CodePointsToUtf8(std::u32string_view cps);
void AppendUtf8(std::string& out, char32_t cp);

// True when the bytes are well-formed UTF-8: shortest forms only, no surrogates,
// nothing above U+10FFFF.
bool IsUtf8(std::string_view bytes);
// UTF-8 to UTF-16; a malformed byte becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
void AppendUtf16(std::u16string& out, char32_t cp);

}  // namespace kv
