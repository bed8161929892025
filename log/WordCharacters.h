#pragma once

// Where a word ends, for the masking of the command line and for the scrubber alike: a word
// character is a letter or a digit as Windows classifies it; everything else (a space of any
// width, a control character, punctuation, half of a surrogate pair) ends a word.
#include "platform/CharacterTypes.h"

inline bool IsWordCharacter(wchar_t c) {
    return (platform::CharacterType(c) & (platform::kC1Alpha | platform::kC1Digit)) != 0;
}
