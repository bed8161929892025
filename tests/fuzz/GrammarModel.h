#pragma once

// A reference model of the command-line grammar, written plainly and apart from the parser, so
// that the fuzz target has a second opinion on every input: what Parse is to hand the licensing
// library and write to the debug output, in order, and what it is to return.
#include <optional>
#include <string>
#include <vector>

namespace model {

struct Outcome {
    // "licensing: " journal lines and "debug: " lines, as fake::Platform::Transcript writes them.
    std::vector<std::string> events;
    std::optional<std::string> exception;  // the message, in UTF-8, when Parse is to throw
    bool success = true;
    bool reboot = false;
    bool detailedExitCodes = false;
    // For each word, whether it was read as a licence server name, which its debug line names.
    std::vector<bool> serverNames;
    // Each ERROR line as Parse words it, before the scrubbing: its record narrows and scrubs it
    // on its own, so a secret may show there otherwise than on the debug output.
    std::vector<std::wstring> errorLines;
};

Outcome Predict(const std::wstring& commandLine);

// The word-level rules, which the fuzz target's masking check uses too.
std::vector<std::wstring> Words(const std::wstring& text);
bool IsFlagWord(const std::wstring& word);
std::wstring FlagName(const std::wstring& word);   // the flag word as a message quotes it
std::wstring ValueText(const std::wstring& word);  // the value word as a message quotes it
std::wstring ServerName(const std::wstring& value);
// For each word, where its masked part begins (0: all of it; npos: nothing): the first non-empty
// word after each serial-number flag word (in quotes or not) and, when it opens a double quote or
// an apostrophe, the words after it up to the one that closes the quote; in a word that begins
// with the flag name and then a separator (anything but a letter or a digit), what follows the
// separator; and
// after a serial number, the words up to the next flag word.
std::vector<size_t> MaskedParts(const std::vector<std::wstring>& words);
// The masked parts without their quotes, none empty, each once.
std::vector<std::wstring> HiddenWords(const std::wstring& text);
// Whether the length units at begin have no letter or digit on either side, in any form.
bool StandsAlone(const std::wstring& text, size_t begin, size_t length);
// The hidden words and their invariant lower-case forms.
std::vector<std::wstring> HiddenForms(const std::vector<std::wstring>& hidden);
// The text with each of the forms that stands alone replaced by kMask, the longest first; a kMask
// already there is passed over. Again until none stands alone: a form next to another one stands
// alone once that one is masked.
std::wstring Scrubbed(const std::wstring& text, const std::vector<std::wstring>& forms);
// How every output shows a word, or what the parser made of it (processed, beginning at offset in
// the word): what of it lies in the word's masked part (from masked on) becomes kMask; the rest
// came from outside and is scrubbed first, so that the mask is never read as part of it.
std::wstring Shown(const std::wstring& processed, size_t offset, size_t masked,
                   const std::vector<std::wstring>& forms);
// The arguments record's text before narrowing: each word shown, joined by single blanks, and the
// whole scrubbed again, as a narrowed form may span two words; the masks stay as they are.
std::wstring ShownCopy(const std::wstring& text, const std::vector<std::wstring>& forms);

// The program's texts; in the first ones {0} stands for the word they quote.
extern const std::vector<std::wstring> kQuotingTexts;
extern const std::vector<std::wstring> kFixedTexts;
extern const wchar_t kMask[];

std::wstring Fill(const std::wstring& text, const std::wstring& word);

}  // namespace model
