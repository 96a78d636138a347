// Word's numbers as its automation interface knows them, for both sides of it: the
// Word report that makes the calls and the built-in word processor that answers
// them; with the program identifier the word processor is registered under.
#pragma once

namespace kv {

inline constexpr char kWordProgId[] = "Word.Application";

// Built-in styles.
inline constexpr int kWordStyleNormal = -1, kWordStyleHeading1 = -2, kWordStyleHeading2 = -3;
// Units of a cursor move: a line, the main story (EndKey with it goes to the end of
// the document).
inline constexpr int kWordUnitLine = 5, kWordUnitStory = 6;
// Breaks: a section break that starts a new page, a page break.
inline constexpr int kWordSectionBreakNextPage = 2, kWordPageBreak = 7;
inline constexpr int kWordPortrait = 0, kWordLandscape = 1;
// The primary header or footer of a section.
inline constexpr int kWordHeaderFooterPrimary = 1;

}  // namespace kv
