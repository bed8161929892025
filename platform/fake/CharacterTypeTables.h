#pragma once

// The rows of the generated tables CharacterTypes.inc and CompatibilityFolds.inc, which the fake
// reads and the Windows test holds against the real calls.
#include <cstdint>

namespace charactertables {

struct TypeRun {
    std::uint32_t first;
    std::uint32_t last;
    std::uint16_t type;
};

struct Fold {
    std::uint32_t unit;
    const wchar_t* folded;  // nullptr where the folding refuses the unit
};

}  // namespace charactertables
