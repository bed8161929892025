#include "log/SecretScrubber.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_set>

#include "Exception.h"
#include "log/NarrowByTruncation.h"
#include "platform/CodePage.h"
#include "platform/Culture.h"

namespace {

constexpr std::string_view kMask = "********";
constexpr std::wstring_view kWideMask = L"********";

// The forms of the hidden words in one kind of text, looked up by their length, longest first,
// so that a word is hidden whole where a shorter one would match its start.
template <typename Char>
struct Forms {
    std::unordered_set<std::basic_string<Char>> words;
    std::set<size_t, std::greater<size_t>> lengths;

    void Clear() {
        words.clear();
        lengths.clear();
    }
    void Add(std::basic_string<Char> word) {
        if (!word.empty()) {
            lengths.insert(word.size());
            words.insert(std::move(word));
        }
    }
};

Forms<wchar_t> wideForms;
Forms<char> narrowForms;

// Letters and digits, and every character beyond ASCII: a hidden word next to one of them is
// part of another word.
template <typename Char>
bool IsWordCharacter(Char c) {
    const auto unit = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(c));
    return (unit >= '0' && unit <= '9') || (unit >= 'a' && unit <= 'z') ||
           (unit >= 'A' && unit <= 'Z') || unit >= 0x80;
}

template <typename Char>
std::basic_string<Char> ScrubWith(const Forms<Char>& forms, std::basic_string_view<Char> text,
                                  std::basic_string_view<Char> mask) {
    std::basic_string<Char> scrubbed;
    if (forms.words.empty()) {
        scrubbed = text;
        return scrubbed;
    }
    scrubbed.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, mask.size(), mask) == 0) {
            scrubbed += mask;
            i += mask.size();
            continue;
        }
        size_t hidden = 0;
        if (i == 0 || !IsWordCharacter(text[i - 1])) {
            for (const size_t length : forms.lengths) {
                const size_t end = i + length;
                if (end <= text.size() && (end == text.size() || !IsWordCharacter(text[end])) &&
                    forms.words.count(std::basic_string<Char>(text.substr(i, length))) != 0) {
                    hidden = length;
                    break;
                }
            }
        }
        if (hidden != 0) {
            scrubbed += mask;
            i += hidden;
        } else {
            scrubbed += text[i];
            ++i;
        }
    }
    return scrubbed;
}

}  // namespace

namespace SecretScrubber {

void Hide(const std::vector<std::wstring>& words) {
    wideForms.Clear();
    narrowForms.Clear();
    for (const std::wstring& word : words) {
        if (word.empty()) {
            continue;
        }
        for (const std::wstring& form : {word, platform::ToLowerInvariant(word)}) {
            wideForms.Add(form);
            narrowForms.Add(NarrowByTruncation(form));
            try {
                narrowForms.Add(platform::NarrowByCodePage(form.c_str()));
            } catch (const Exception&) {
                // A text the code page refuses cannot reach the log by code page either.
            }
        }
    }
}

std::wstring Scrub(std::wstring_view text) { return ScrubWith(wideForms, text, kWideMask); }

std::string ScrubNarrow(std::string_view text) { return ScrubWith(narrowForms, text, kMask); }

}  // namespace SecretScrubber
