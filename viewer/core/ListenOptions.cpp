/*
 * Parses the listener's words against a single table and builds the synopsis from the same rows.
 * ParseListenOptions finds each word's row, hands it the next word if the row names a value, and
 * lets the row's take function check and store it. Whether a needed option was given is settled
 * only after the last word. A refusal leaves the values stored before it in options, so these
 * count only when the result is true.
 */
#include "ListenOptions.h"

#include <set>

namespace {

// A whole number from 1 to max in decimal digits only, so "+5", " 5" and "5s" are refused.
bool ParseWholeNumber(const wchar_t* text, uint64_t max, uint64_t& number) {
    if (text == nullptr) {
        return false;
    }
    const std::wstring digits = text;
    // Nineteen digits stay below 10^19 and so fit in 64 bits (which reach about 1.8 * 10^19), so
    // the sum below cannot overflow. Leading zeros count as digits.
    if (digits.empty() || digits.size() > 19) {
        return false;
    }
    uint64_t value = 0;
    for (const wchar_t c : digits) {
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

// Empty text is refused because an empty field in ListenOptions stands for an option not given.
bool TakeText(const wchar_t* value, std::wstring& text) {
    if (value == nullptr || value[0] == L'\0') {
        return false;
    }
    text = value;
    return true;
}

const ListenOption* Find(const std::wstring& word) {
    for (const ListenOption& option : ListenOptionTable()) {
        if (word == option.name) {
            return &option;
        }
    }
    return nullptr;
}

// Options that need this one go inside its brackets, by recursion: --output yields "[--output FILE
// [--max-size BYTES]]". It ends only while no chain of needs in the table leads back to itself.
std::wstring Bracketed(const ListenOption& option) {
    std::wstring text = L"[" + std::wstring(option.name);
    if (option.value != nullptr) {
        text += L" " + std::wstring(option.value);
    }
    for (const ListenOption& inner : ListenOptionTable()) {
        if (inner.needs != nullptr && inner.needs == std::wstring(option.name)) {
            text += L" " + Bracketed(inner);
        }
    }
    return text + L"]";
}

}  // namespace

const std::vector<ListenOption>& ListenOptionTable() {
    // Built on first use and kept, so the pointers Find returns stay valid.
    static const std::vector<ListenOption> table = {
        {L"--seconds", L"N", nullptr, L"stops listening after N seconds (without it, at Ctrl+C)",
         [](const wchar_t* value, ListenOptions& options) {
             return ParseWholeNumber(value, 0xFFFFFFFFull, options.seconds);
         },
         L"--seconds needs a whole number of seconds above 0"},
        {L"--process", L"NAME", nullptr,
         L"only the messages of processes whose executable's file name is NAME, in any letter "
         L"case",
         [](const wchar_t* value, ListenOptions& options) {
             return TakeText(value, options.process);
         },
         L"--process needs the file name of a program"},
        {L"--output", L"FILE", nullptr, L"appends the lines to FILE instead of standard output",
         [](const wchar_t* value, ListenOptions& options) {
             return TakeText(value, options.output);
         },
         L"--output needs the name of a file"},
        {L"--max-size", L"BYTES", L"--output",
         L"once FILE has reached BYTES, renames it to FILE.1 and begins a new FILE",
         [](const wchar_t* value, ListenOptions& options) {
             return ParseWholeNumber(value, 0x7FFFFFFFFFFFFFFFull, options.maxSize);
         },
         L"--max-size needs a whole number of bytes above 0"},
        {L"--time", nullptr, nullptr,
         L"begins each line with the local date and time at which the message was taken",
         [](const wchar_t*, ListenOptions& options) { return options.time = true; }, nullptr},
        {L"--global", nullptr, nullptr,
         L"also listens where services and session-0 processes write (administrator rights)",
         [](const wchar_t*, ListenOptions& options) { return options.global = true; }, nullptr},
    };
    return table;
}

bool ParseListenOptions(int count, const wchar_t* const* words, ListenOptions& options,
                        std::wstring& problem) {
    std::set<std::wstring> given;
    for (int i = 0; i < count; ++i) {
        const std::wstring word = words[i];
        const ListenOption* option = Find(word);
        if (option == nullptr) {
            problem = L"unexpected \"" + word + L"\" after --listen";
            return false;
        }
        if (!given.insert(word).second) {
            problem = word + L" is given twice";
            return false;
        }
        const wchar_t* value = nullptr;
        // The next word is taken as the value whatever it looks like: "--process --time" listens
        // for a process named "--time". When no word is left, value stays null and take refuses
        // it.
        if (option->value != nullptr && i + 1 < count) {
            value = words[++i];
        }
        if (!option->take(value, options)) {
            problem = option->refusal;
            return false;
        }
    }
    // Checked after all words, so that --max-size may stand before --output.
    for (const ListenOption& option : ListenOptionTable()) {
        if (option.needs != nullptr && given.count(option.name) != 0 &&
            given.count(option.needs) == 0) {
            problem = std::wstring(option.name) + L" needs " + option.needs;
            return false;
        }
    }
    return true;
}

std::wstring ListenSynopsis() {
    std::wstring synopsis;
    for (const ListenOption& option : ListenOptionTable()) {
        // Options with a need are left out here, since Bracketed puts them inside the option they
        // belong to.
        if (option.needs == nullptr) {
            synopsis += (synopsis.empty() ? L"" : L" ") + Bracketed(option);
        }
    }
    return synopsis;
}
