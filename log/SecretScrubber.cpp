#include "log/SecretScrubber.h"

#include <cstdint>
#include <functional>
#include <set>
#include <unordered_set>
#include <utility>

#include "Exception.h"
#include "log/NarrowByTruncation.h"
#include "log/WordCharacters.h"
#include "platform/CharacterTypes.h"
#include "platform/CodePage.h"
#include "platform/Culture.h"

namespace {

constexpr std::wstring_view kMask = L"********";

// The forms of the hidden words in the form that texts are compared in, looked up by their
// length, longest first, so that a word is hidden whole where a shorter one would match its
// start.
std::unordered_set<std::wstring> forms;
std::set<size_t, std::greater<size_t>> lengths;

// The text as it is compared: invariant lower-cased, and each unit that folds to one other unit
// folded, so that every letter case and every compatibility form of a word compares alike. Unit
// for unit, so that a place in it is the same place in the text.
std::wstring ComparedForm(std::wstring_view text) {
    std::wstring compared = platform::ToLowerInvariant(std::wstring(text));
    if (compared.size() != text.size()) {
        compared = text;  // a case mapping that changes the length: compared as it stands
    }
    for (wchar_t& unit : compared) {
        if (static_cast<std::uint32_t>(unit) >= 0x80) {
            const std::wstring folded = platform::FoldCompatibility(std::wstring(1, unit));
            if (folded.size() == 1) {
                unit = folded[0];
            }
        }
    }
    return compared;
}

void Add(std::wstring_view form) {
    if (!form.empty()) {
        lengths.insert(form.size());
        forms.insert(ComparedForm(form));
    }
}

bool IsSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// As a conversion to UTF-8 or a code page makes it: a surrogate that is not half of a pair
// becomes U+FFFD.
std::wstring WithLoneSurrogatesReplaced(const std::wstring& word) {
    std::wstring replaced = word;
    for (size_t i = 0; i < replaced.size(); ++i) {
        const auto unit = static_cast<std::uint32_t>(replaced[i]);
        const auto next = i + 1 < replaced.size() ? static_cast<std::uint32_t>(replaced[i + 1]) : 0;
        if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            ++i;
        } else if (IsSurrogate(unit)) {
            replaced[i] = L'\uFFFD';
        }
    }
    return replaced;
}

std::wstring Escaped(const std::wstring& word) {
    std::wstring escaped;
    for (const wchar_t c : word) {
        if (c == L'\\' || c == L'"') {
            escaped += L'\\';
        }
        escaped += c;
    }
    return escaped;
}

// A narrow form as the wide text that shows it: each byte as the unit of its value, which is
// what the log's narrowing keeps of the units up to U+00FF.
std::wstring Widened(const std::string& narrow) {
    std::wstring wide;
    for (const char c : narrow) {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    return wide;
}

// A code-page form made only of the default character, none of it the word's own '?', stands
// for characters the code page lacks: it tells nothing of the word, and hiding it would hide
// every other such character.
bool OnlyDefaultCharacters(const std::string& narrowed, const std::wstring& word) {
    return narrowed.find_first_not_of('?') == std::string::npos &&
           word.find(L'?') == std::wstring::npos;
}

// Whether the form of length at begin stands on its own in text.
bool StandsAlone(std::wstring_view text, size_t begin, size_t length) {
    return (begin == 0 || !IsWordCharacter(text[begin - 1])) &&
           (begin + length == text.size() || !IsWordCharacter(text[begin + length]));
}

// Where the first hidden word that stands on its own begins at or after from, and its length;
// npos when there is none. A mask already in the text is passed over, unless a longer hidden
// word begins with it.
size_t FindHidden(std::wstring_view text, std::wstring_view compared, size_t from, size_t& length) {
    for (size_t i = from; i < text.size();) {
        const bool mask = text.compare(i, kMask.size(), kMask) == 0;
        if (i == 0 || !IsWordCharacter(text[i - 1])) {
            for (const size_t candidate : lengths) {
                if (mask && candidate <= kMask.size()) {
                    break;
                }
                if (i + candidate <= text.size() && StandsAlone(text, i, candidate) &&
                    forms.count(std::wstring(compared.substr(i, candidate))) != 0) {
                    length = candidate;
                    return i;
                }
            }
        }
        i += mask ? kMask.size() : 1;
    }
    return std::wstring_view::npos;
}

// The text with its hidden words masked; false, with the text untouched, when it holds none.
bool ScrubOnce(std::wstring& text) {
    const std::wstring compared = ComparedForm(text);
    size_t length = 0;
    size_t hidden = FindHidden(text, compared, 0, length);
    if (hidden == std::wstring_view::npos) {
        return false;
    }
    std::wstring scrubbed;
    scrubbed.reserve(text.size());
    size_t copied = 0;
    for (; hidden != std::wstring_view::npos; hidden = FindHidden(text, compared, copied, length)) {
        scrubbed.append(text, copied, hidden - copied);
        scrubbed += kMask;
        copied = hidden + length;
    }
    scrubbed.append(text, copied);
    text.swap(scrubbed);
    return true;
}

}  // namespace

namespace SecretScrubber {

void Hide(const std::vector<std::wstring>& words) {
    forms.clear();
    lengths.clear();
    for (const std::wstring& word : words) {
        if (word.empty()) {
            continue;
        }
        for (const std::wstring& form : {word, WithLoneSurrogatesReplaced(word)}) {
            Add(form);
            Add(Escaped(form));
        }
        Add(Widened(NarrowByTruncation(word)));
        try {
            const std::string narrowed = platform::NarrowByCodePage(word.c_str());
            if (!OnlyDefaultCharacters(narrowed, word)) {
                Add(platform::WidenFromAnsiCodePage(narrowed.c_str()));
            }
        } catch (const Exception&) {
            // A text the code page refuses cannot reach the log by code page either.
        }
    }
}

std::wstring Scrub(std::wstring_view text) {
    std::wstring scrubbed(text);
    if (forms.empty()) {
        return scrubbed;
    }
    // Each pass masks at least one word outside the masks, so the passes come to an end.
    while (ScrubOnce(scrubbed)) {
    }
    return scrubbed;
}

}  // namespace SecretScrubber
