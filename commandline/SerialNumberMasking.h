#pragma once

#include <string>
#include <string_view>
#include <vector>

// Serial numbers must never reach the log or the debug output in the clear. This decides, for the
// arguments record and for the parser's error texts alike, which words hold one.

extern const wchar_t kSerialNumberMask[];  // "********"

// The command line's words: split at every blank, empty words included. The words are views into
// the text, so that a long command line is not held twice; the text must outlive them.
std::vector<std::wstring_view> SplitWords(std::wstring_view text);

// For each word, whether it is masked: the first non-empty word after each serial-number flag
// word, flag words being recognised before any masking. When that word begins with a double quote
// or an apostrophe and does not end with the same quote after it, the serial number goes on: every
// word up to and including the next one that ends with that quote is masked too, empty words
// included, or every word to the last when none does.
std::vector<bool> FindMaskedWords(const std::vector<std::wstring_view>& words);

// The text with every masked word replaced by the mask, the words joined by single blanks.
std::wstring MaskSerialNumbers(std::wstring_view text);
