#include <algorithm>
#include <cstdint>
#include <iterator>

#include "CharacterTypeTables.h"
#include "platform/CharacterTypes.h"

namespace {

using charactertables::Fold;
using charactertables::TypeRun;

// Every UTF-16 unit's type, as Windows gives it, in order.
const TypeRun kTypeRuns[] = {
#include "CharacterTypes.inc"
};

// Every unit that the folding changes, in order; nullptr where it refuses the unit.
const Fold kFolds[] = {
#include "CompatibilityFolds.inc"
};

}  // namespace

namespace platform {

std::uint16_t CharacterType(wchar_t unit) {
    // The host's wchar_t holds a character beyond the first plane whole, where Windows sees two
    // surrogates: it is classified as they are.
    const auto value = static_cast<std::uint32_t>(unit) > 0xFFFF ? std::uint32_t{0xD800}
                                                                 : static_cast<std::uint32_t>(unit);
    const TypeRun* run =
        std::upper_bound(std::begin(kTypeRuns), std::end(kTypeRuns), value,
                         [](std::uint32_t u, const TypeRun& r) { return u < r.first; });
    return run == std::begin(kTypeRuns) ? 0 : std::prev(run)->type;
}

std::wstring FoldCompatibility(const std::wstring& text) {
    std::wstring folded;
    folded.reserve(text.size());
    for (const wchar_t c : text) {
        const auto value = static_cast<std::uint32_t>(c);
        const Fold* fold =
            std::lower_bound(std::begin(kFolds), std::end(kFolds), value,
                             [](const Fold& f, std::uint32_t u) { return f.unit < u; });
        if (fold != std::end(kFolds) && fold->unit == value) {
            if (fold->folded == nullptr) {
                return std::wstring();  // a unit the system refuses refuses the text
            }
            folded += fold->folded;
        } else {
            folded += c;
        }
    }
    return folded;
}

}  // namespace platform
