#include "ListenOptions.h"

#include <set>

namespace {

// A whole number from 1 to max in decimal digits only, so "+5", " 5" and "5s" are refused.
bool ParseWholeNumber(const std::wstring& text, uint64_t max, uint64_t& number) {
    if (text.empty() || text.size() > 19) {
        return false;
    }
    uint64_t value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            return false;
        }
        value = value * 10 + static_cast<uint64_t>(c - L'0');
    }
    if (value == 0 || value > max) {
        return false;
    }
    number = value;
    return true;
}

bool ParseValue(const std::wstring& word, const wchar_t* value, ListenOptions& options,
                std::wstring& problem) {
    if (word == L"--seconds") {
        if (value == nullptr || !ParseWholeNumber(value, 0xFFFFFFFFull, options.seconds)) {
            problem = L"--seconds needs a whole number of seconds above 0";
            return false;
        }
    } else if (word == L"--max-size") {
        if (value == nullptr || !ParseWholeNumber(value, 0x7FFFFFFFFFFFFFFFull, options.maxSize)) {
            problem = L"--max-size needs a whole number of bytes above 0";
            return false;
        }
    } else if (value == nullptr || value[0] == L'\0') {
        problem = word == L"--process" ? L"--process needs the file name of a program"
                                       : L"--output needs the name of a file";
        return false;
    } else {
        (word == L"--process" ? options.process : options.output) = value;
    }
    return true;
}

}  // namespace

bool ParseListenOptions(int count, const wchar_t* const* words, ListenOptions& options,
                        std::wstring& problem) {
    static const std::set<std::wstring> withValue = {L"--seconds", L"--process", L"--output",
                                                     L"--max-size"};
    static const std::set<std::wstring> switches = {L"--time", L"--global"};
    std::set<std::wstring> given;
    for (int i = 0; i < count; ++i) {
        const std::wstring word = words[i];
        const bool takesValue = withValue.count(word) != 0;
        if (!takesValue && switches.count(word) == 0) {
            problem = L"unexpected \"" + word + L"\" after --listen";
            return false;
        }
        if (!given.insert(word).second) {
            problem = word + L" is given twice";
            return false;
        }
        if (!takesValue) {
            (word == L"--time" ? options.time : options.global) = true;
        } else if (!ParseValue(word, i + 1 < count ? words[i + 1] : nullptr, options, problem)) {
            return false;
        } else {
            ++i;
        }
    }
    if (options.maxSize != 0 && options.output.empty()) {
        problem = L"--max-size needs --output";
        return false;
    }
    return true;
}
