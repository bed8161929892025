#include "commandline/SerialNumberMasking.h"

#include "platform/Culture.h"

const wchar_t kSerialNumberMask[] = L"********";

namespace {

// Recognised exactly as the parser recognises the serial-number flag, so that every word the
// parser takes as a serial number is masked.
bool IsSerialNumberFlagWord(const std::wstring& word) {
    return !word.empty() && (word[0] == L'/' || word[0] == L'-') &&
           platform::ToLowerInvariant(word.substr(1)) == L"serialnumber";
}

}  // namespace

std::vector<std::wstring> SplitWords(const std::wstring& text) {
    std::vector<std::wstring> words;
    size_t begin = 0;
    for (size_t blank = text.find(L' '); blank != std::wstring::npos;
         blank = text.find(L' ', begin)) {
        words.push_back(text.substr(begin, blank - begin));
        begin = blank + 1;
    }
    words.push_back(text.substr(begin));
    return words;
}

std::vector<bool> FindMaskedWords(const std::vector<std::wstring>& words) {
    std::vector<bool> masked(words.size(), false);
    bool serialNumberDue = false;
    for (size_t i = 0; i < words.size(); ++i) {
        if (serialNumberDue && !words[i].empty()) {
            masked[i] = true;
            serialNumberDue = false;
        }
        if (IsSerialNumberFlagWord(words[i])) {
            serialNumberDue = true;
        }
    }
    return masked;
}

std::wstring MaskSerialNumbers(const std::wstring& text) {
    const std::vector<std::wstring> words = SplitWords(text);
    const std::vector<bool> masked = FindMaskedWords(words);
    std::wstring copy;
    for (size_t i = 0; i < words.size(); ++i) {
        copy += (i == 0 ? L"" : L" ");
        copy += masked[i] ? kSerialNumberMask : words[i];
    }
    return copy;
}
