#include "commandline/SerialNumberMasking.h"

#include <algorithm>

#include "platform/Culture.h"

const wchar_t kSerialNumberMask[] = L"********";

namespace {

const std::wstring_view kSerialNumberFlagName = L"serialnumber";
const wchar_t kQuotes[] = L"\"'";

bool IsControl(wchar_t c) { return c < L' ' || (c >= 0x7F && c <= 0x9F); }
bool IsSeparator(wchar_t c) { return c == L':' || c == L'=' || IsControl(c); }

// 0 for a double quote, 1 for an apostrophe, -1 for any other character.
int QuoteIndex(wchar_t c) { return c == L'"' ? 0 : c == L'\'' ? 1 : -1; }

// The length of the flag name ("/serialnumber" in any letter case) at the start of text, or 0.
// Lower-casing keeps the length, so only a part of the flag's length is lower-cased.
size_t SerialNumberFlagNameAt(std::wstring_view text) {
    const size_t length = kSerialNumberFlagName.size() + 1;
    return text.size() >= length && (text[0] == L'/' || text[0] == L'-') &&
                   platform::ToLowerInvariant(std::wstring(text.substr(1, length - 1))) ==
                       kSerialNumberFlagName
               ? length
               : 0;
}

// How a word names the serial-number flag.
struct FlagForm {
    bool flagWord = false;               // the next non-empty word is the serial number
    MaskedPart valueBegin = kNotMasked;  // or the serial number follows in the word itself
};

FlagForm ReadFlagForm(std::wstring_view word) {
    const size_t leadingQuotes = std::min(word.find_first_not_of(kQuotes), word.size());
    const std::wstring_view rest = word.substr(leadingQuotes);
    const size_t name = SerialNumberFlagNameAt(rest);
    if (name == 0) {
        return {};
    }
    if (name == rest.size() || TrimQuotes(rest) == rest.substr(0, name)) {
        return {true, kNotMasked};
    }
    if (IsSeparator(rest[name]) && name + 1 < rest.size()) {
        return {false, static_cast<MaskedPart>(leadingQuotes + name + 1)};
    }
    return {};
}

// The length of the masked copy, so that it is made in one allocation.
size_t MaskedLength(const std::vector<std::wstring_view>& words,
                    const std::vector<MaskedPart>& masked) {
    const std::wstring_view mask = kSerialNumberMask;
    size_t length = words.size() - 1;  // the blanks between the words
    for (size_t i = 0; i < words.size(); ++i) {
        length += masked[i] == kNotMasked ? words[i].size() : masked[i] + mask.size();
    }
    return length;
}

}  // namespace

std::wstring_view TrimQuotes(std::wstring_view word) {
    const size_t first = word.find_first_not_of(kQuotes);
    if (first == std::wstring_view::npos) {
        return std::wstring_view();
    }
    return word.substr(first, word.find_last_not_of(kQuotes) - first + 1);
}

std::vector<std::wstring_view> SplitWords(std::wstring_view text) {
    std::vector<std::wstring_view> words;
    // Reserved to the exact count: one word more than there are blanks.
    words.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), L' ')) + 1);
    size_t begin = 0;
    for (size_t blank = text.find(L' '); blank != std::wstring_view::npos;
         blank = text.find(L' ', begin)) {
        words.push_back(text.substr(begin, blank - begin));
        begin = blank + 1;
    }
    words.push_back(text.substr(begin));
    return words;
}

std::vector<MaskedPart> FindMaskedParts(const std::vector<std::wstring_view>& words) {
    std::vector<MaskedPart> masked(words.size(), kNotMasked);
    bool serialNumberDue = false;
    bool restOfSerialNumber = false;  // masking stray words until the next flag
    // The quoted serial numbers still open, by their quote: several may be open at once when a
    // quoted one holds a serial-number flag word in turn.
    bool openQuote[2] = {false, false};  // the double quote, the apostrophe
    for (size_t i = 0; i < words.size(); ++i) {
        const std::wstring_view word = words[i];
        const bool flag = !word.empty() && (word[0] == L'/' || word[0] == L'-');
        if (openQuote[0] || openQuote[1]) {
            masked[i] = 0;
            const int closing = word.empty() ? -1 : QuoteIndex(word.back());
            if (closing >= 0) {
                openQuote[closing] = false;
            }
        } else if (restOfSerialNumber && !flag) {
            masked[i] = 0;
        }
        restOfSerialNumber = restOfSerialNumber && !flag;
        if (serialNumberDue && !word.empty()) {
            masked[i] = 0;
            serialNumberDue = false;
            // A serial number that opens a quote goes on until a word closes it. A word such as
            // "1234" closes its own quote; a lone quote does not.
            const int opening = QuoteIndex(word.front());
            if (opening >= 0 && !(word.size() > 1 && word.back() == word.front())) {
                openQuote[opening] = true;
            }
            restOfSerialNumber = true;
        }
        const FlagForm form = ReadFlagForm(word);
        if (form.flagWord) {
            serialNumberDue = true;
        } else if (form.valueBegin != kNotMasked) {
            masked[i] = std::min(masked[i], form.valueBegin);
            restOfSerialNumber = true;
        }
    }
    return masked;
}

std::wstring MaskSerialNumbers(std::wstring_view text) {
    const std::vector<std::wstring_view> words = SplitWords(text);
    const std::vector<MaskedPart> masked = FindMaskedParts(words);
    std::wstring copy;
    copy.reserve(MaskedLength(words, masked));
    for (size_t i = 0; i < words.size(); ++i) {
        copy += (i == 0 ? L"" : L" ");
        if (masked[i] == kNotMasked) {
            copy += words[i];
        } else {
            copy += words[i].substr(0, masked[i]);
            copy += kSerialNumberMask;
        }
    }
    return copy;
}

std::vector<std::wstring> HiddenWords(std::wstring_view text) {
    const std::vector<std::wstring_view> words = SplitWords(text);
    const std::vector<MaskedPart> masked = FindMaskedParts(words);
    std::vector<std::wstring> hidden;
    for (size_t i = 0; i < words.size(); ++i) {
        if (masked[i] != kNotMasked) {
            const std::wstring_view secret = TrimQuotes(words[i].substr(masked[i]));
            if (!secret.empty() &&
                std::find(hidden.begin(), hidden.end(), secret) == hidden.end()) {
                hidden.emplace_back(secret);
            }
        }
    }
    return hidden;
}
