#include "CommandLineWords.h"

#include <algorithm>

#include "log/SecretScrubber.h"
#include "log/WordCharacters.h"
#include "platform/Culture.h"

const wchar_t kSerialNumberMask[] = L"********";

namespace {

constexpr std::uint32_t kNotSecret = UINT32_MAX;
const wchar_t kQuotes[] = L"\"'";

// 0 for a double quote, 1 for an apostrophe, -1 for any other character.
int QuoteIndex(wchar_t c) { return c == L'"' ? 0 : c == L'\'' ? 1 : -1; }

bool StartsWithFlagMark(std::wstring_view word) {
    return !word.empty() && kFlagMarks.find(word[0]) != std::wstring_view::npos;
}

std::wstring_view TrimQuotes(std::wstring_view word) {
    const size_t first = word.find_first_not_of(kQuotes);
    if (first == std::wstring_view::npos) {
        return std::wstring_view();
    }
    return word.substr(first, word.find_last_not_of(kQuotes) - first + 1);
}

// The length of the serial-number flag's spelling at the start of text, or 0. Lower-casing keeps
// the length, so only a part of the flag's length is lower-cased.
size_t SerialNumberFlagAt(std::wstring_view text) {
    const size_t length = kSerialNumberFlagName.size() + 1;
    return text.size() >= length && StartsWithFlagMark(text) &&
                   platform::ToLowerInvariant(std::wstring(text.substr(1, length - 1))) ==
                       kSerialNumberFlagName
               ? length
               : 0;
}

// How a word names the serial-number flag.
struct FlagForm {
    bool flagWord = false;                  // the next non-empty word is the serial number
    std::uint32_t valueBegin = kNotSecret;  // or the serial number follows in the word itself
};

FlagForm ReadFlagForm(std::wstring_view word) {
    const size_t leadingQuotes = std::min(word.find_first_not_of(kQuotes), word.size());
    const std::wstring_view rest = word.substr(leadingQuotes);
    const size_t name = SerialNumberFlagAt(rest);
    if (name == 0) {
        return {};
    }
    if (name == rest.size() || TrimQuotes(rest) == rest.substr(0, name)) {
        return {true, kNotSecret};
    }
    // A letter or digit would go on with the name: "/serialnumbers" is another flag.
    if (!IsWordCharacter(rest[name]) && name + 1 < rest.size()) {
        return {false, static_cast<std::uint32_t>(leadingQuotes + name + 1)};
    }
    return {};
}

}  // namespace

CommandLineWords::CommandLineWords(std::wstring_view text) : m_text(text) {
    // Reserved to the exact count: one word more than there are blanks.
    m_words.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), L' ')) + 1);
    size_t begin = 0;
    for (size_t blank = text.find(L' '); blank != std::wstring_view::npos;
         blank = text.find(L' ', begin)) {
        m_words.push_back({static_cast<std::uint32_t>(begin),
                           static_cast<std::uint32_t>(blank - begin), kNotSecret});
        begin = blank + 1;
    }
    m_words.push_back({static_cast<std::uint32_t>(begin),
                       static_cast<std::uint32_t>(text.size() - begin), kNotSecret});
    FindSecrets();
}

void CommandLineWords::FindSecrets() {
    bool serialNumberDue = false;
    bool afterEmptyWord = false;      // an empty word came between the flag word and this one
    bool restOfSerialNumber = false;  // masking stray words until the next flag
    // The quoted serial numbers still open, by their quote: several may be open at once when a
    // quoted one holds a serial-number flag word in turn.
    bool openQuote[2] = {false, false};  // the double quote, the apostrophe
    for (size_t i = 0; i < m_words.size(); ++i) {
        const std::wstring_view word = Text(i);
        std::uint32_t& secret = m_words[i].secret;
        const bool flag = StartsWithFlagMark(word);
        if (openQuote[0] || openQuote[1]) {
            // A flag inside the quotes is read as a flag: it is no part of the value.
            secret = word.empty() || flag ? secret : 0;
            const int closing = word.empty() ? -1 : QuoteIndex(word.back());
            if (closing >= 0) {
                openQuote[closing] = false;
            }
        } else if (restOfSerialNumber && !flag && !word.empty()) {
            secret = 0;
        }
        restOfSerialNumber = restOfSerialNumber && !flag;
        if (serialNumberDue && !word.empty()) {
            serialNumberDue = false;
            // Right after the flag word a flag is the value; after an empty word, the empty
            // word was the value and the flag is read as a flag.
            if (!(flag && afterEmptyWord)) {
                secret = 0;
                // A serial number that opens a quote goes on until a word closes it. A word
                // such as "1234" closes its own quote; a lone quote does not.
                const int opening = QuoteIndex(word.front());
                if (opening >= 0 && !(word.size() > 1 && word.back() == word.front())) {
                    openQuote[opening] = true;
                }
                restOfSerialNumber = true;
            }
        }
        afterEmptyWord = serialNumberDue && word.empty();
        const FlagForm form = ReadFlagForm(word);
        if (form.flagWord) {
            serialNumberDue = true;
            afterEmptyWord = false;
        } else if (form.valueBegin != kNotSecret) {
            secret = std::min(secret, form.valueBegin);
            restOfSerialNumber = true;
        }
    }
}

std::wstring_view CommandLineWords::Text(size_t word) const {
    return m_text.substr(m_words[word].place, m_words[word].length);
}

std::wstring_view CommandLineWords::Value(size_t word) const { return TrimQuotes(Text(word)); }

size_t CommandLineWords::ValueOffset(size_t word) const {
    const std::wstring_view value = Value(word);
    return value.empty() ? 0 : static_cast<size_t>(value.data() - Text(word).data());
}

bool CommandLineWords::IsFlag(size_t word) const { return StartsWithFlagMark(Text(word)); }

size_t CommandLineWords::SecretPart(size_t word) const {
    return m_words[word].secret == kNotSecret ? kNoSecret : m_words[word].secret;
}

std::wstring CommandLineWords::Shown(size_t word, std::wstring_view form, size_t offset) const {
    const size_t secret = SecretPart(word);
    if (secret == kNoSecret) {
        return SecretScrubber::Scrub(form);
    }
    const size_t kept = std::min(secret - std::min(secret, offset), form.size());
    return SecretScrubber::Scrub(form.substr(0, kept)) + kSerialNumberMask;
}

std::wstring CommandLineWords::ShownText() const {
    // A form of a secret that a narrowing gives a blank ("\u0620s" truncates to " s") may span
    // two words: the words between two masks are scrubbed again together, never the masks with
    // them. A '*' kept before a mask ("/serialnumber*" and the mask) makes nine stars, which a
    // second scrub would read as a mask and a lone star, unlike every other output.
    const bool spans = SecretScrubber::HidesAFormWithABlank();
    const size_t maskLength = std::char_traits<wchar_t>::length(kSerialNumberMask);
    std::wstring text;
    // Most words are shown as they stand: the copy is about as long as the text, and the words
    // since a mask are scrubbed again where they stand.
    text.reserve(m_text.size());
    size_t sinceMask = 0;
    const auto scrubSinceMask = [&](size_t end) {
        if (spans) {
            text.replace(
                sinceMask, end - sinceMask,
                SecretScrubber::Scrub(std::wstring_view(text).substr(sinceMask, end - sinceMask)));
        }
    };
    for (size_t i = 0; i < m_words.size(); ++i) {
        text += (i == 0 ? L"" : L" ");
        text += ShownWord(i);
        if (SecretPart(i) != kNoSecret) {
            scrubSinceMask(text.size() - maskLength);
            sinceMask = text.size();
        }
    }
    scrubSinceMask(text.size());
    return text;
}

std::vector<std::wstring> CommandLineWords::Secrets() const {
    std::vector<std::wstring> secrets;
    for (size_t i = 0; i < m_words.size(); ++i) {
        if (SecretPart(i) != kNoSecret) {
            const std::wstring_view secret = TrimQuotes(Text(i).substr(SecretPart(i)));
            if (!secret.empty() &&
                std::find(secrets.begin(), secrets.end(), secret) == secrets.end()) {
                secrets.emplace_back(secret);
            }
        }
    }
    return secrets;
}
