#pragma once

// The model's own classification of characters, as Windows' GetStringTypeW (CT_CTYPE1) gives it:
// a letter (C1_ALPHA) or a digit (C1_DIGIT) is part of a word, anything else separates. Written
// from the documented character categories for the blocks that the fuzz inputs draw on, not from
// the program's classification, so that a fault in that one shows as a difference.
#include <cstdint>
#include <optional>
#include <string>

namespace model {

enum class CharacterClass {
    Letter,       // C1_ALPHA
    Digit,        // C1_DIGIT
    Space,        // C1_SPACE: the blanks and the Unicode spaces, line and paragraph separators
    Control,      // C1_CNTRL: C0 and C1 controls and the format characters
    Punctuation,  // C1_PUNCT: punctuation and symbols
    Other         // none of these: lone surrogates, U+FFFD
};

// The class of a unit that the table holds, nullopt for any other.
std::optional<CharacterClass> ClassOf(std::uint32_t unit);

// A letter or a digit. Every unit of Latin-1 has a class, so that a narrowed text can be read too;
// a unit the table lacks ends the run (the fuzz target keeps them out of its inputs).
bool IsWordCharacter(wchar_t unit);

// The text with each unit that the table lacks replaced by the CJK ideograph (a letter) with the
// same low byte: such a unit's class may differ between Windows versions and Wine, and the
// replacement keeps what the narrowing makes of it (its cut form, and a '?' in Latin-1).
std::wstring InTable(const std::wstring& text);

}  // namespace model
