#include "log/SecretScrubber.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_set>
#include <utility>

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

// A code-page form made only of the default character, none of it the word's own '?', stands
// for characters the code page lacks: it tells nothing of the word, and hiding it would hide
// every other such character of the log.
bool OnlyDefaultCharacters(const std::string& narrowed, const std::wstring& word) {
    return narrowed.find_first_not_of('?') == std::string::npos &&
           word.find(L'?') == std::wstring::npos;
}

// Letters and digits, and every character beyond ASCII: a hidden word next to one of them is
// part of another word.
template <typename Char>
bool IsWordCharacter(Char c) {
    const auto unit = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(c));
    return (unit >= '0' && unit <= '9') || (unit >= 'a' && unit <= 'z') ||
           (unit >= 'A' && unit <= 'Z') || unit >= 0x80;
}

// Where the first hidden word that stands on its own begins at or after from, and its length;
// npos when there is none. A mask already in the text is passed over.
template <typename Char>
size_t FindHidden(const Forms<Char>& forms, std::basic_string_view<Char> text,
                  std::basic_string_view<Char> mask, size_t from, size_t& length) {
    if (forms.words.empty()) {
        return std::basic_string_view<Char>::npos;
    }
    for (size_t i = from; i < text.size();) {
        if (text.compare(i, mask.size(), mask) == 0) {
            i += mask.size();
            continue;
        }
        if (i == 0 || !IsWordCharacter(text[i - 1])) {
            for (const size_t candidate : forms.lengths) {
                const size_t end = i + candidate;
                if (end <= text.size() && (end == text.size() || !IsWordCharacter(text[end])) &&
                    forms.words.count(std::basic_string<Char>(text.substr(i, candidate))) != 0) {
                    length = candidate;
                    return i;
                }
            }
        }
        ++i;
    }
    return std::basic_string_view<Char>::npos;
}

// The text with its hidden words masked; a text that holds none is left as it is, uncopied.
template <typename Char>
bool ScrubWith(const Forms<Char>& forms, std::basic_string_view<Char> mask,
               std::basic_string<Char>& text) {
    const std::basic_string_view<Char> view = text;
    size_t length = 0;
    size_t hidden = FindHidden(forms, view, mask, 0, length);
    if (hidden == std::basic_string_view<Char>::npos) {
        return false;
    }
    std::basic_string<Char> scrubbed;
    scrubbed.reserve(text.size());
    size_t copied = 0;
    for (; hidden != std::basic_string_view<Char>::npos;
         hidden = FindHidden(forms, view, mask, copied, length)) {
        scrubbed += view.substr(copied, hidden - copied);
        scrubbed += mask;
        copied = hidden + length;
    }
    scrubbed += view.substr(copied);
    text.swap(scrubbed);
    return true;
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
                std::string narrowed = platform::NarrowByCodePage(form.c_str());
                if (!OnlyDefaultCharacters(narrowed, form)) {
                    narrowForms.Add(std::move(narrowed));
                }
            } catch (const Exception&) {
                // A text the code page refuses cannot reach the log by code page either.
            }
        }
    }
}

bool Hides(std::wstring_view text) {
    size_t length = 0;
    return FindHidden(wideForms, text, kWideMask, 0, length) != std::wstring_view::npos;
}

std::wstring Scrub(std::wstring_view text) {
    std::wstring scrubbed(text);
    // Each pass masks at least one word outside the masks, so the passes come to an end.
    while (ScrubWith(wideForms, kWideMask, scrubbed)) {
    }
    return scrubbed;
}

void ScrubNarrow(std::string& text) {
    while (ScrubWith(narrowForms, kMask, text)) {
    }
}

}  // namespace SecretScrubber
