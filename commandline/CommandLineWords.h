#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Serial numbers must never reach the log or the debug output in the clear. This decides, for the
// arguments record and for the parser's error texts alike, which words hold one, in every form in
// which the parser or a person passes one.

extern const wchar_t kSerialNumberMask[];  // "********"

// Where a word's masked part begins; kNotMasked when nothing of it is masked. 32 bits, as a
// command line has at most 32,767 characters: one entry per word of a long command line.
using MaskedPart = std::uint32_t;
inline constexpr MaskedPart kNotMasked = UINT32_MAX;

// The command line's words: split at every blank, empty words included. The words are views into
// the text, so that a long command line is not held twice; the text must outlive them.
std::vector<std::wstring_view> SplitWords(std::wstring_view text);

// For each word, where its masked part begins (0: the whole word). Masked are:
// - the first non-empty word after each serial-number flag word: "/" or "-" and
//   "serialnumber" in any letter case, also with quotes around it ("/serialnumber);
//   flag words are recognised before any masking;
// - when that word opens a double quote or an apostrophe and does not close it itself, every
//   word up to and including the next one that ends with that quote, or to the last when none
//   does;
// - after a serial number, every word up to the next one that begins with "/" or "-": the rest
//   of a serial number with a blank in it, which the parser reads as stray values;
// - in a word that begins with a serial-number flag name followed at once by ":", "=" or a
//   control character, everything after that separator (when anything follows it); the rest of
//   the serial number then goes on as above.
std::vector<MaskedPart> FindMaskedParts(const std::vector<std::wstring_view>& words);

// The word without the double quotes and apostrophes at its ends (those inside stay): a value as
// the parser reads it.
std::wstring_view TrimQuotes(std::wstring_view word);

// The text with every masked part replaced by the mask, the words joined by single blanks.
std::wstring MaskSerialNumbers(std::wstring_view text);

// The serial numbers that the masking hides in the text, as the parser would read them (quotes
// at both ends taken away), none empty: the texts the run must hide wherever they occur.
std::vector<std::wstring> HiddenWords(std::wstring_view text);
