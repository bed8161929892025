#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The command line, read once into words: the parser, the arguments record, the error texts, the
// request and the run's event all read these words, and the scrubber hides their secrets, so
// that every output shows one word alike. Serial numbers must never reach an output in the
// clear.

extern const wchar_t kSerialNumberMask[];  // "********"

// The serial-number flag, in every spelling: a flag mark, then the name in any letter case.
inline constexpr std::wstring_view kFlagMarks = L"/-";
inline constexpr std::wstring_view kSerialNumberFlagName = L"serialnumber";

class CommandLineWords {
public:
    static constexpr size_t kNoSecret = SIZE_MAX;

    // Splits text at every blank, empty words included, and finds each word's secret part. The
    // words are views into text, which must outlive them. Secret are:
    // - the first non-empty word after each serial-number flag word ("/serialnumber", also in
    //   quotes), unless that is a flag word after an empty word, which the parser reads as a
    //   flag;
    // - when that word opens a double quote or an apostrophe and does not close it itself, every
    //   word up to and including the next one that ends with that quote, or to the last when none
    //   does;
    // - after a serial number, every word up to the next one that begins with a flag mark: the
    //   rest of a serial number with a blank in it, which the parser reads as stray values;
    // - in a word that begins with the flag name followed at once by a separator (anything but a
    //   letter or digit), everything after the separator; the rest goes on as above.
    // An empty word and a flag word inside the quotes are never secret.
    explicit CommandLineWords(std::wstring_view text);

    size_t Count() const { return m_words.size(); }
    std::wstring_view Text(size_t word) const;
    // The word without the double quotes and apostrophes at its ends: a value as the parser reads
    // it.
    std::wstring_view Value(size_t word) const;
    size_t ValueOffset(size_t word) const;  // where Value begins in Text
    bool IsFlag(size_t word) const;         // whether it begins with a flag mark
    // Where the word's secret part begins (0: all of it), or kNoSecret.
    size_t SecretPart(size_t word) const;

    // The one way every output shows a word: form is the word itself or what the parser made of
    // it, beginning at offset in the word (its value at ValueOffset, a flag's lower-cased name at
    // 1). What of it lies in the secret part becomes the mask; the rest is scrubbed of the run's
    // secrets, as a copy of one may stand anywhere.
    std::wstring Shown(size_t word, std::wstring_view form, size_t offset) const;
    std::wstring ShownWord(size_t word) const { return Shown(word, Text(word), 0); }
    std::wstring ShownValue(size_t word) const {
        return Shown(word, Value(word), ValueOffset(word));
    }
    // Every word shown, joined by single blanks: the arguments record's and the event's copy.
    std::wstring ShownText() const;

    // The secret parts without the quotes at their ends, none empty, each once: what the run
    // must hide wherever it stands.
    std::vector<std::wstring> Secrets() const;

private:
    // 32 bits each, as a command line has at most 32,767 characters: one entry per word of a
    // long command line.
    struct Word {
        std::uint32_t place;  // where it begins in the text
        std::uint32_t length;
        std::uint32_t secret;  // where its secret part begins, or UINT32_MAX
    };

    void FindSecrets();

    std::wstring_view m_text;
    std::vector<Word> m_words;
};
