#include "SecretScrubber.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_set>
#include <utility>

#include "NarrowByTruncation.h"
#include "WordCharacters.h"
#include "exception/Exception.h"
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
bool withBlank = false;  // a form that a narrowing gave a blank, which may span two words

// How a text is seen: as it stands, and as the log's narrowings show it, each unit by its low
// byte or by its code-page form (as the wide unit that the form stands for), so that another word
// that narrows to a form of a secret is hidden before it is narrowed.
enum class View { Wide, Truncated, CodePage };

std::wstring Seen(std::wstring_view text, View view) {
    std::wstring seen(text);
    for (wchar_t& unit : seen) {
        const auto value = static_cast<std::uint32_t>(unit);
        if (value < 0x80 || view == View::Wide) {
            continue;
        }
        if (view == View::Truncated) {
            unit = static_cast<wchar_t>(value & 0xFF);
            continue;
        }
        try {
            const std::wstring one(1, unit);
            const std::wstring back =
                platform::WidenFromAnsiCodePage(platform::NarrowByCodePage(one.c_str()).c_str());
            unit = back.size() == 1 ? back[0] : unit;
        } catch (const Exception&) {
            // No code-page form: the unit is seen as it stands.
        }
    }
    return seen;
}

// The text as it is compared: invariant lower-cased, and each unit that folds to one other unit
// folded, so that every letter case and every compatibility form of a word compares alike. Unit
// for unit, so that a place in it is the same place in the text. A space of any width stays
// itself: folded to the blank, a secret of spaces would match every blank between words.
std::wstring ComparedForm(std::wstring_view text) {
    std::wstring compared = platform::ToLowerInvariant(std::wstring(text));
    if (compared.size() != text.size()) {
        compared = text;  // a case mapping that changes the length: compared as it stands
    }
    for (wchar_t& unit : compared) {
        if (static_cast<std::uint32_t>(unit) >= 0x80) {
            const std::wstring folded = platform::FoldCompatibility(std::wstring(1, unit));
            if (folded.size() == 1 &&
                (platform::CharacterType(folded[0]) & platform::kC1Space) == 0) {
                unit = folded[0];
            }
        }
    }
    return compared;
}

void Add(std::wstring_view form) {
    if (!form.empty()) {
        withBlank = withBlank || form.find(L' ') != std::wstring_view::npos;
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

// A narrowed form made only of characters that are neither letters nor digits nor the word's own
// tells nothing of the word: the default character '?' for what the code page lacks, the blank
// that U+0620 truncates to. Hiding it would hide every other such character.
bool TellsNothing(const std::wstring& form, const std::wstring& word) {
    for (const wchar_t c : form) {
        if (IsWordCharacter(c) || word.find(c) != std::wstring::npos) {
            return false;
        }
    }
    return true;
}

// Whether a character ends a word in one of the forms that the outputs give it: wide, narrowed
// by truncation (U+0620 keeps a blank) and by code page (a letter the code page lacks becomes
// '?'). A word that stands inside a longer one in the wide text may stand alone in a record.
bool EndsAWord(wchar_t c) {
    if (!IsWordCharacter(c)) {
        return true;
    }
    if (static_cast<std::uint32_t>(c) < 0x80) {
        return false;  // an ASCII letter or digit keeps its form
    }
    if (!IsWordCharacter(static_cast<wchar_t>(static_cast<std::uint32_t>(c) & 0xFF))) {
        return true;
    }
    try {
        const std::wstring unit(1, c);
        const std::wstring back =
            platform::WidenFromAnsiCodePage(platform::NarrowByCodePage(unit.c_str()).c_str());
        return back.size() != 1 || !IsWordCharacter(back[0]);
    } catch (const Exception&) {
        return true;  // no code-page form: the wide one decides, and hiding is the safe side
    }
}

// Whether the form of length at begin stands on its own in text.
bool StandsAlone(std::wstring_view text, size_t begin, size_t length) {
    return (begin == 0 || EndsAWord(text[begin - 1])) &&
           (begin + length == text.size() || EndsAWord(text[begin + length]));
}

// Where the first hidden word that stands on its own begins at or after from, and its length;
// npos when there is none. A mask already in the text is passed over, unless a longer hidden
// word begins with it.
size_t FindHidden(std::wstring_view text, const std::wstring (&compared)[3], size_t from,
                  size_t& length) {
    for (size_t i = from; i < text.size();) {
        const bool mask = text.compare(i, kMask.size(), kMask) == 0;
        if (i == 0 || EndsAWord(text[i - 1])) {
            for (const size_t candidate : lengths) {
                if (mask && candidate <= kMask.size()) {
                    break;
                }
                const auto seenAsAForm = [&](const std::wstring& view) {
                    return !view.empty() && forms.count(view.substr(i, candidate)) != 0;
                };
                if (i + candidate <= text.size() &&
                    (seenAsAForm(compared[0]) || seenAsAForm(compared[1]) ||
                     seenAsAForm(compared[2])) &&
                    StandsAlone(text, i, candidate)) {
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
    // An ASCII text looks the same in every view: it is compared once, in little memory.
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](wchar_t c) { return static_cast<std::uint32_t>(c) < 0x80; });
    const std::wstring compared[3] = {
        ComparedForm(text), ascii ? std::wstring() : ComparedForm(Seen(text, View::Truncated)),
        ascii ? std::wstring() : ComparedForm(Seen(text, View::CodePage))};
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
    withBlank = false;
    for (const std::wstring& word : words) {
        if (word.empty()) {
            continue;
        }
        for (const std::wstring& form : {word, WithLoneSurrogatesReplaced(word)}) {
            Add(form);
            Add(Escaped(form));
        }
        // Narrowed as it stands and lower-cased, as the comparison is unit for unit.
        std::vector<std::wstring> narrowed;
        for (const std::wstring& cased : {word, platform::ToLowerInvariant(word)}) {
            narrowed.push_back(Widened(NarrowByTruncation(cased)));
            try {
                narrowed.push_back(platform::WidenFromAnsiCodePage(
                    platform::NarrowByCodePage(cased.c_str()).c_str()));
            } catch (const Exception&) {
                // A text the code page refuses cannot reach the log by code page either.
            }
        }
        for (const std::wstring& form : narrowed) {
            if (!TellsNothing(form, word)) {
                Add(form);
            }
        }
    }
}

bool HidesAFormWithABlank() { return withBlank; }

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
