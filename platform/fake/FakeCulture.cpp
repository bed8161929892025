#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "FakePlatform.h"
#include "platform/Culture.h"

namespace {

// A character (a code point) lower-cased as Windows' invariant rules lower it.
std::uint32_t InvariantLowerCase(std::uint32_t character) {
    struct Mapping {
        std::uint32_t character;
        std::uint32_t lower;
    };
    // Every character that Windows' invariant lower-casing changes, in order.
    static const Mapping kTable[] = {
#include "InvariantLowerCase.inc"
    };
    // The first plane by index, since the fuzz run lower-cases every flag name.
    static const std::vector<std::uint32_t> kFirstPlane = [] {
        std::vector<std::uint32_t> plane(0x10000);
        for (std::uint32_t c = 0; c < plane.size(); ++c) {
            plane[c] = c;
        }
        for (const Mapping& m : kTable) {
            if (m.character < plane.size()) {
                plane[m.character] = m.lower;
            }
        }
        return plane;
    }();
    if (character < kFirstPlane.size()) {
        return kFirstPlane[character];
    }
    const Mapping* found =
        std::lower_bound(std::begin(kTable), std::end(kTable), character,
                         [](const Mapping& m, std::uint32_t c) { return m.character < c; });
    return found != std::end(kTable) && found->character == character ? found->lower : character;
}

}  // namespace

namespace platform {

using fake::Get;

std::wstring CurrentCultureName() { return Get().currentCulture; }
std::wstring CurrentUICultureName() { return Get().currentUICulture; }

bool CultureNameFromLcid(std::uint32_t lcid, std::wstring& name) {
    if (lcid == 0 || lcid == 0x0400) {
        name = Get().userDefaultCulture;
        return true;
    }
    const auto found = Get().cultures.find(lcid);
    if (found == Get().cultures.end()) {
        return false;
    }
    name = found->second;
    return true;
}

std::wstring ToLowerInvariant(const std::wstring& text) {
    // A host text holds a character beyond the first plane as one unit or, taken from UTF-16, as
    // a pair of surrogates; Windows lower-cases the pair as the character it stands for.
    std::wstring lower;
    lower.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto unit = static_cast<std::uint32_t>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<std::uint32_t>(text[i + 1]) : 0;
        if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            const std::uint32_t character =
                InvariantLowerCase(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            lower += static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
            lower += static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
            ++i;
        } else {
            lower += static_cast<wchar_t>(InvariantLowerCase(unit));
        }
    }
    return lower;
}

}  // namespace platform
