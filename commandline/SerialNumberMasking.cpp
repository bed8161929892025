#include "commandline/SerialNumberMasking.h"

#include <algorithm>

#include "platform/Culture.h"

const wchar_t kSerialNumberMask[] = L"********";

namespace {

const std::wstring_view kSerialNumberFlagName = L"serialnumber";

// Recognised exactly as the parser recognises the serial-number flag, so that every word the
// parser takes as a serial number is masked. Lower-casing keeps the length, so only a word of the
// flag's length is lower-cased.
bool IsSerialNumberFlagWord(std::wstring_view word) {
    return word.size() == kSerialNumberFlagName.size() + 1 &&
           (word[0] == L'/' || word[0] == L'-') &&
           platform::ToLowerInvariant(std::wstring(word.substr(1))) == kSerialNumberFlagName;
}

// 0 for a double quote, 1 for an apostrophe, -1 for any other character.
int QuoteIndex(wchar_t c) { return c == L'"' ? 0 : c == L'\'' ? 1 : -1; }

// The length of the masked copy, so that it is made in one allocation.
size_t MaskedLength(const std::vector<std::wstring_view>& words, const std::vector<bool>& masked) {
    const std::wstring_view mask = kSerialNumberMask;
    size_t length = words.size() - 1;  // the blanks between the words
    for (size_t i = 0; i < words.size(); ++i) {
        length += masked[i] ? mask.size() : words[i].size();
    }
    return length;
}

}  // namespace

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

std::vector<bool> FindMaskedWords(const std::vector<std::wstring_view>& words) {
    std::vector<bool> masked(words.size(), false);
    bool serialNumberDue = false;
    // The quoted serial numbers still open, by their quote: several may be open at once when a
    // quoted one holds a serial-number flag word in turn.
    bool openQuote[2] = {false, false};  // the double quote, the apostrophe
    for (size_t i = 0; i < words.size(); ++i) {
        const std::wstring_view word = words[i];
        if (openQuote[0] || openQuote[1]) {
            masked[i] = true;
            const int closing = word.empty() ? -1 : QuoteIndex(word.back());
            if (closing >= 0) {
                openQuote[closing] = false;
            }
        }
        if (serialNumberDue && !word.empty()) {
            masked[i] = true;
            serialNumberDue = false;
            // A serial number that opens a quote goes on until a word closes it. A word such as
            // "1234" closes its own quote; a lone quote does not.
            const int opening = QuoteIndex(word.front());
            if (opening >= 0 && !(word.size() > 1 && word.back() == word.front())) {
                openQuote[opening] = true;
            }
        }
        if (IsSerialNumberFlagWord(word)) {
            serialNumberDue = true;
        }
    }
    return masked;
}

std::wstring MaskSerialNumbers(std::wstring_view text) {
    const std::vector<std::wstring_view> words = SplitWords(text);
    const std::vector<bool> masked = FindMaskedWords(words);
    std::wstring copy;
    copy.reserve(MaskedLength(words, masked));
    for (size_t i = 0; i < words.size(); ++i) {
        copy += (i == 0 ? L"" : L" ");
        copy += masked[i] ? std::wstring_view(kSerialNumberMask) : words[i];
    }
    return copy;
}
