#include "ListenOptions.h"

namespace {

// A whole number from 1 to 2^32 - 1 in decimal digits only, so "+5", " 5" and "5s" are refused.
bool ParseSeconds(const std::wstring& text, ULONGLONG& seconds) {
    if (text.empty() || text.size() > 10) {
        return false;
    }
    ULONGLONG value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            return false;
        }
        value = value * 10 + static_cast<ULONGLONG>(c - L'0');
    }
    if (value == 0 || value > 0xFFFFFFFFull) {
        return false;
    }
    seconds = value;
    return true;
}

}  // namespace

bool ParseListenOptions(int count, const wchar_t* const* words, ListenOptions& options,
                        std::wstring& problem) {
    bool secondsGiven = false;
    bool processGiven = false;
    for (int i = 0; i < count; ++i) {
        const std::wstring word = words[i];
        const bool hasValue = i + 1 < count;
        if (word == L"--seconds" && !secondsGiven) {
            if (!hasValue || !ParseSeconds(words[i + 1], options.seconds)) {
                problem = L"--seconds needs a whole number of seconds above 0";
                return false;
            }
            secondsGiven = true;
            ++i;
        } else if (word == L"--process" && !processGiven) {
            if (!hasValue || words[i + 1][0] == L'\0') {
                problem = L"--process needs the file name of a program";
                return false;
            }
            options.process = words[i + 1];
            processGiven = true;
            ++i;
        } else if (word == L"--seconds" || word == L"--process") {
            problem = word + L" is given twice";
            return false;
        } else {
            problem = L"unexpected \"" + word + L"\" after --listen";
            return false;
        }
    }
    return true;
}
