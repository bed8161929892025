#include "GrammarModel.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>

#include "CharacterClasses.h"
#include "exception/Exception.h"
#include "platform/CharacterTypes.h"
#include "platform/CodePage.h"
#include "platform/Culture.h"
#include "platform/Licensing.h"
#include "platform/fake/FakePlatform.h"

namespace model {

const std::vector<std::wstring> kQuotingTexts = {
    L"ERROR: \"{0}\" is not a recognized command line flag.",
    L"ERROR: \"{0}\" is not a valid command line flag or argument.",
    L"ERROR: Failed to create a locale from the argument passed ({0}) in the command line.",
    L"Adding server: {0}",
    L"Invalid server name: {0}",
    L"ERROR: \"{0}\" is not a valid argument for the exitcodes flag."};
const std::vector<std::wstring> kFixedTexts = {L"ERROR: The client object is null",
                                               L"Activating a family.", L"Activating a component.",
                                               L"Activating a feature."};
const wchar_t kMask[] = L"********";

namespace {

const std::wstring& kUnrecognizedFlag = kQuotingTexts[0];
const std::wstring& kInvalidArgument = kQuotingTexts[1];
const std::wstring& kInvalidLocale = kQuotingTexts[2];
const std::wstring& kServerAdded = kQuotingTexts[3];
const std::wstring& kServerRefused = kQuotingTexts[4];
const std::wstring& kInvalidExitCodes = kQuotingTexts[5];

// What the next value word is for.
enum class Slot {
    Nothing,
    Locale,
    FeatureName,
    FeatureVersion,
    Family,
    ComponentName,
    ComponentVersion,
    SerialNumber,
    Product,
    FirstName,
    LastName,
    Organization,
    Server,
    Reboot,
    ExitCodes
};

// The flags that wait for a value; "s" and "all" are read apart.
const std::map<std::wstring, Slot> kValueFlags = {{L"locale", Slot::Locale},
                                                  {L"activate", Slot::FeatureName},
                                                  {L"component", Slot::ComponentName},
                                                  {L"family", Slot::Family},
                                                  {L"serialnumber", Slot::SerialNumber},
                                                  {L"firstname", Slot::FirstName},
                                                  {L"lastname", Slot::LastName},
                                                  {L"organizationname", Slot::Organization},
                                                  {L"addservers", Slot::Server},
                                                  {L"reboot", Slot::Reboot},
                                                  {L"exitcodes", Slot::ExitCodes}};

// A text as the stand-in journals it: UTF-8 in double quotes, '\' and '"' escaped, a lone
// surrogate or a unit beyond Unicode written as U+FFFD.
std::string Quote(const std::wstring& text) {
    std::wstring scalars;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto unit = static_cast<std::uint32_t>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<std::uint32_t>(text[i + 1]) : 0;
        if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            scalars += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            ++i;
        } else if ((unit >= 0xD800 && unit <= 0xDFFF) || unit > 0x10FFFF) {
            scalars += static_cast<wchar_t>(0xFFFD);
        } else {
            scalars += text[i];
        }
    }
    std::string quoted = "\"";
    for (const char c : fake::ToUtf8(scalars)) {
        if (c == '\\' || c == '"') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// The library makes the Version and may refuse the text; the journal shows its four fields.
std::string VersionOf(const std::wstring& text) {
    const licensing::Version version(text);
    return std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." +
           std::to_string(version.Build) + "." + std::to_string(version.Revision);
}

// The stand-in's rule for a server name.
bool ServerTaken(const std::wstring& name) {
    if (name.empty()) {
        return false;
    }
    for (const wchar_t c : name) {
        const bool letterOrDigit =
            (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
        if (!letterOrDigit && std::wstring(L".-_:@").find(c) == std::wstring::npos) {
            return false;
        }
    }
    return true;
}

// An optional sign and at least one digit, within 32 bits signed.
std::optional<std::int64_t> Decimal(const std::wstring& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    std::int64_t number = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') {
            return std::nullopt;
        }
        number = number * 10 + (text[i] - L'0');
        if (number > 2147483648LL) {
            return std::nullopt;
        }
    }
    if (negative) {
        return -number;
    }
    if (number > 2147483647LL) {
        return std::nullopt;
    }
    return number;
}

size_t LeadingQuotes(const std::wstring& word) {
    size_t count = 0;
    while (count < word.size() && (word[count] == L'"' || word[count] == L'\'')) {
        ++count;
    }
    return count;
}

// The serial-number flag, in quotes or not.
bool IsSerialNumberFlag(const std::wstring& word) {
    const std::wstring bare = ValueText(word);
    return IsFlagWord(bare) && FlagName(bare) == L"serialnumber";
}

// In a word that begins with the serial-number flag (in quotes or not) and goes on with a
// separator, anything but a letter or a digit, and then something more: where that something
// begins. npos for any other word.
size_t ValueInFlagWord(const std::wstring& word) {
    const size_t separator = LeadingQuotes(word) + 13;
    return separator + 1 < word.size() && IsSerialNumberFlag(word.substr(0, separator)) &&
                   !IsWordCharacter(word[separator])
               ? separator + 1
               : std::wstring::npos;
}

bool MeansTrue(const std::wstring& value) {
    if (value == L"1") {
        return true;
    }
    const std::wstring word = L"true";
    if (value.size() != word.size()) {
        return false;
    }
    for (size_t i = 0; i < word.size(); ++i) {
        if (value[i] != word[i] && value[i] != word[i] - L'a' + L'A') {
            return false;
        }
    }
    return true;
}

class Run {
public:
    explicit Run(const std::wstring& commandLine)
        : m_words(Words(commandLine)),
          m_masked(MaskedParts(m_words)),
          m_forms(HiddenForms(HiddenWords(commandLine))) {
        m_outcome.serverNames.assign(m_words.size(), false);
    }

    Outcome Predict() {
        try {
            m_culture = platform::CurrentCultureName();
            for (size_t i = 0; i < m_words.size(); ++i) {
                if (m_wanted == Slot::Nothing && IsFlagWord(m_words[i])) {
                    ReadFlag(i);
                } else {
                    ReadValue(i);
                }
            }
            Dispatch();
        } catch (const Exception& exception) {
            m_outcome.exception = fake::ToUtf8(exception.Message());
        }
        return m_outcome;
    }

private:
    void ReadFlag(size_t i) {
        const std::wstring name = FlagName(m_words[i]);
        const auto found = kValueFlags.find(name);
        if (name == L"s") {
            m_silent = true;
        } else if (name == L"all") {
            if (i + 1 == m_words.size() || IsFlagWord(m_words[i + 1])) {
                m_all = true;
            } else {
                m_wanted = Slot::Product;
            }
        } else if (found != kValueFlags.end()) {
            m_wanted = found->second;
        } else {
            Error(kUnrecognizedFlag, Quoted(i, name, 1));
            m_outcome.success = false;
        }
    }

    void ReadValue(size_t i) {
        const std::wstring value = ValueText(m_words[i]);
        Slot slot = m_wanted;
        if (slot == Slot::Nothing && m_remembered == Slot::FeatureName) {
            slot = Slot::FeatureVersion;
        } else if (slot == Slot::Nothing && m_remembered == Slot::ComponentName) {
            slot = Slot::ComponentVersion;
        }
        const Slot remembered = m_remembered;
        m_wanted = Slot::Nothing;
        m_remembered = Slot::Nothing;
        switch (slot) {
            case Slot::Nothing:
                Error(kInvalidArgument, Quoted(i, value, LeadingQuotes(m_words[i])));
                m_outcome.success = false;
                break;
            case Slot::Locale:
                ConvertLocale(i, value);
                break;
            case Slot::Server:
                m_outcome.serverNames[i] = true;
                AddServer(i, value);
                // Only a comma at the end goes on with the list, whatever the next word is.
                if (!value.empty() && value.back() == L',') {
                    m_wanted = Slot::Server;
                    m_remembered = remembered;
                }
                break;
            case Slot::Reboot:
                m_outcome.reboot = MeansTrue(value);
                break;
            case Slot::ExitCodes:
                // One value in any letter case; any other is an error and the codes stay classic.
                m_outcome.detailedExitCodes = platform::ToLowerInvariant(value) == L"detailed";
                if (!m_outcome.detailedExitCodes) {
                    Error(kInvalidExitCodes, Quoted(i, value, LeadingQuotes(m_words[i])));
                    m_outcome.success = false;
                }
                break;
            case Slot::FeatureName:
            case Slot::ComponentName:
                m_remembered = slot;
                m_values[slot] = value;
                break;
            default:
                m_values[slot] = value;
                break;
        }
    }

    void ConvertLocale(size_t i, const std::wstring& value) {
        // Which identifiers have a culture is the platform's answer, asked as the program asks.
        const std::optional<std::int64_t> lcid = Decimal(value);
        std::wstring name;
        if (lcid && *lcid >= 0 &&
            platform::CultureNameFromLcid(static_cast<std::uint32_t>(*lcid), name)) {
            m_culture = name;
        } else {
            Error(kInvalidLocale, Quoted(i, value, LeadingQuotes(m_words[i])));
        }
    }

    void AddServer(size_t i, const std::wstring& value) {
        const std::wstring name = ServerName(value);
        Call("TryAddToServerList(" + Quote(name) + ")");
        Debug(Fill(ServerTaken(name) ? kServerAdded : kServerRefused,
                   Quoted(i, name, LeadingQuotes(m_words[i]))));
    }

    void Dispatch() {
        Call("CreateClient(" + Quote(m_culture) + ")");
        Call("UpdateSerialNumbers()");
        const bool silent = m_silent && !Value(Slot::SerialNumber).empty();
        const std::string person = Quote(Value(Slot::FirstName)) + ", " +
                                   Quote(Value(Slot::LastName)) + ", " +
                                   Quote(Value(Slot::Organization)) + ", 0)";
        if (m_all) {
            Call("StartLicensingWizard([], CustomWizardInfo{2, null, 0.0.0.0, 2}, " +
                 Quote(platform::CurrentUICultureName()) + ", null)");
        } else if (!Value(Slot::Product).empty()) {
            Call("StartLicensingWizardForProductActivation(" + Quote(Value(Slot::Product)) +
                 ", 0)");
        } else if (!Value(Slot::Family).empty()) {
            Debug(L"Activating a family.");
            if (silent) {
                Call("ActivateFamilySilently(" + Quote(Value(Slot::Family)) + ", " +
                     Quote(Value(Slot::SerialNumber)) + ", " + person);
            } else {
                Wizard(Value(Slot::Family), L"0.0.0", 2);
            }
        } else if (!Value(Slot::ComponentName).empty()) {
            Debug(L"Activating a component.");
            Wizard(Value(Slot::ComponentName), Value(Slot::ComponentVersion), 0);
        } else if (!Value(Slot::FeatureName).empty()) {
            Debug(L"Activating a feature.");
            if (silent) {
                const std::string version = VersionOf(Value(Slot::FeatureVersion));
                Call("ActivatePackagesSilently([PackageActivationRequest{" +
                     Quote(Value(Slot::FeatureName)) + ", " + version + ", " +
                     Quote(Value(Slot::SerialNumber)) + "}], " + person);
            } else {
                Wizard(Value(Slot::FeatureName), Value(Slot::FeatureVersion), 1);
            }
        }
    }

    void Wizard(const std::wstring& name, const std::wstring& version, int type) {
        const std::string fields = VersionOf(version);
        Call("StartLicensingWizard([CheckoutRequest{" + Quote(name) + ", " + fields + ", " +
             std::to_string(type) + "}], 0)");
    }

    std::wstring Value(Slot slot) const {
        const auto found = m_values.find(slot);
        return found == m_values.end() ? std::wstring() : found->second;
    }

    std::wstring Quoted(size_t i, const std::wstring& processed, size_t offset) const {
        return Shown(processed, offset, m_masked[i], m_forms);
    }

    void Error(const std::wstring& text, const std::wstring& word) {
        m_outcome.errorLines.push_back(Fill(text, word));
        Debug(m_outcome.errorLines.back());
    }
    // The program's own texts are never scrubbed; what they quote was.
    void Debug(const std::wstring& line) {
        m_outcome.events.push_back("debug: " + fake::ToUtf8(line));
    }
    void Call(const std::string& line) { m_outcome.events.push_back("licensing: " + line); }

    const std::vector<std::wstring> m_words;
    const std::vector<size_t> m_masked;
    const std::vector<std::wstring> m_forms;  // of the hidden words
    Slot m_wanted = Slot::Nothing;
    Slot m_remembered = Slot::Nothing;      // a feature or component name, for a version to follow
    std::map<Slot, std::wstring> m_values;  // the last value given for each slot
    bool m_silent = false;
    bool m_all = false;
    std::wstring m_culture;
    Outcome m_outcome;
};

}  // namespace

Outcome Predict(const std::wstring& commandLine) { return Run(commandLine).Predict(); }

std::vector<std::wstring> Words(const std::wstring& text) {
    std::vector<std::wstring> words(1);
    for (const wchar_t c : text) {
        if (c == L' ') {
            words.emplace_back();
        } else {
            words.back() += c;
        }
    }
    return words;
}

bool IsFlagWord(const std::wstring& word) {
    return !word.empty() && (word[0] == L'/' || word[0] == L'-');
}

std::wstring FlagName(const std::wstring& word) {
    return platform::ToLowerInvariant(word.substr(1));
}

std::wstring ValueText(const std::wstring& word) {
    size_t begin = 0;
    size_t end = word.size();
    const auto isQuote = [](wchar_t c) { return c == L'"' || c == L'\''; };
    while (begin < end && isQuote(word[begin])) {
        ++begin;
    }
    while (end > begin && isQuote(word[end - 1])) {
        --end;
    }
    return word.substr(begin, end - begin);
}

std::wstring ServerName(const std::wstring& value) {
    return !value.empty() && value.back() == L',' ? value.substr(0, value.size() - 1) : value;
}

std::vector<size_t> MaskedParts(const std::vector<std::wstring>& words) {
    std::vector<size_t> masked(words.size(), std::wstring::npos);
    // An empty word is no secret, nor a flag word the parser reads as a flag.
    const auto mask = [&masked, &words](size_t word, size_t from) {
        if (!words[word].empty() && !(from == 0 && IsFlagWord(words[word]))) {
            masked[word] = std::min(masked[word], from);
        }
    };
    // The rest of a serial number: the words after it, up to the next one that is a flag.
    const auto maskTheRest = [&](size_t after) {
        for (size_t word = after + 1; word < words.size() && !IsFlagWord(words[word]); ++word) {
            mask(word, 0);
        }
    };
    for (size_t flag = 0; flag < words.size(); ++flag) {
        const std::wstring& word = words[flag];
        if (!IsSerialNumberFlag(word)) {
            if (const size_t value = ValueInFlagWord(word); value != std::wstring::npos) {
                mask(flag, value);
                maskTheRest(flag);
            }
            continue;
        }
        size_t first = flag + 1;
        while (first < words.size() && words[first].empty()) {
            ++first;
        }
        if (first == words.size()) {
            continue;
        }
        // Right after the flag a flag word is the serial number; after an empty word, which the
        // parser took as the serial number, it is read as a flag.
        if (first == flag + 1 && IsFlagWord(words[first])) {
            masked[first] = 0;
        } else if (IsFlagWord(words[first])) {
            continue;
        }
        mask(first, 0);
        maskTheRest(first);
        // A serial number in quotes: its words run to the first later word that ends with the
        // quote it began with, unless the first word closes it itself, or to the last word.
        const std::wstring& opening = words[first];
        const wchar_t quote = opening[0];
        const bool quoted = quote == L'"' || quote == L'\'';
        if (!quoted || (opening.size() >= 2 && opening.back() == quote)) {
            continue;
        }
        for (size_t later = first + 1; later < words.size(); ++later) {
            mask(later, 0);
            if (!words[later].empty() && words[later].back() == quote) {
                break;
            }
        }
    }
    return masked;
}

std::vector<std::wstring> HiddenWords(const std::wstring& text) {
    const std::vector<std::wstring> words = Words(text);
    const std::vector<size_t> masked = MaskedParts(words);
    std::vector<std::wstring> hidden;
    for (size_t i = 0; i < words.size(); ++i) {
        if (masked[i] == std::wstring::npos) {
            continue;
        }
        const std::wstring secret = ValueText(words[i].substr(masked[i]));
        if (!secret.empty() && std::find(hidden.begin(), hidden.end(), secret) == hidden.end()) {
            hidden.push_back(secret);
        }
    }
    return hidden;
}

bool StandsAlone(const std::wstring& text, size_t begin, size_t length) {
    // A neighbour ends the word when it is no letter or digit in one of the forms the outputs
    // give it: wide, its low byte, or its code-page form.
    const auto endsAWord = [](wchar_t c) {
        if (!IsWordCharacter(c)) {
            return true;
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
            return true;
        }
    };
    return (begin == 0 || endsAWord(text[begin - 1])) &&
           (begin + length == text.size() || endsAWord(text[begin + length]));
}

std::vector<std::wstring> HiddenForms(const std::vector<std::wstring>& hidden) {
    std::vector<std::wstring> forms;
    for (const std::wstring& word : hidden) {
        // A lone surrogate as a conversion replaces it.
        std::wstring replaced;
        for (size_t i = 0; i < word.size(); ++i) {
            const auto unit = static_cast<std::uint32_t>(word[i]);
            const auto next = i + 1 < word.size() ? static_cast<std::uint32_t>(word[i + 1]) : 0;
            if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
                replaced += word.substr(i++, 2);
            } else {
                replaced += unit >= 0xD800 && unit <= 0xDFFF ? L'\uFFFD' : word[i];
            }
        }
        for (const std::wstring& form : {word, replaced}) {
            forms.push_back(form);
            forms.push_back(platform::ToLowerInvariant(form));
            // Escaped as a library quotes an argument.
            std::wstring escaped;
            for (const wchar_t c : form) {
                escaped +=
                    (c == L'\\' || c == L'"') ? std::wstring(1, L'\\') + c : std::wstring(1, c);
            }
            forms.push_back(escaped);
        }
        // Narrowed, as it stands and lower-cased: by truncation, and by the host fake's Latin-1
        // code page. A narrowed form of nothing but characters that are no letter, no digit and
        // not the word's own tells nothing of it.
        for (const std::wstring& cased : {word, platform::ToLowerInvariant(word)}) {
            std::wstring truncated;
            std::wstring latin1;
            for (const wchar_t c : cased) {
                truncated += static_cast<wchar_t>(static_cast<std::uint32_t>(c) & 0xFF);
                latin1 += static_cast<std::uint32_t>(c) <= 0xFF ? c : L'?';
            }
            for (const std::wstring& narrowed : {truncated, latin1}) {
                const bool tells =
                    std::any_of(narrowed.begin(), narrowed.end(), [&word](wchar_t c) {
                        return IsWordCharacter(c) || word.find(c) != std::wstring::npos;
                    });
                if (tells) {
                    forms.push_back(narrowed);
                }
            }
        }
    }
    return forms;
}

namespace {

// A unit as the log's narrowings show it: by its low byte, or by its Latin-1 form (the fake's
// code page), '?' beyond it.
wchar_t AsItStands(wchar_t c) { return c; }
wchar_t Truncated(wchar_t c) {
    const auto unit = static_cast<std::uint32_t>(c);
    return unit < 0x80 ? c : static_cast<wchar_t>(unit & 0xFF);
}
wchar_t Latin1(wchar_t c) { return static_cast<std::uint32_t>(c) <= 0xFF ? c : L'?'; }

// Texts compare in every letter case and with compatibility forms folded, unit by unit. A space
// of any width stays itself: folded to the blank, it would match every blank between words.
wchar_t ComparedUnit(wchar_t c) {
    std::wstring unit = platform::ToLowerInvariant(std::wstring(1, c));
    if (unit.size() != 1) {
        return c;
    }
    const std::wstring folded = platform::FoldCompatibility(unit);
    return folded.size() == 1 &&
                   ClassOf(static_cast<std::uint32_t>(folded[0])) != CharacterClass::Space
               ? folded[0]
               : unit[0];
}

// Each unit of the first plane as it compares, worked out once: every pass of the scrubbing
// compares each unit of a text, in three views, with each form.
wchar_t Compared(wchar_t c) {
    static const std::vector<wchar_t> kFirstPlane = [] {
        std::vector<wchar_t> plane(0x10000);
        for (std::uint32_t unit = 0; unit < plane.size(); ++unit) {
            plane[unit] = ComparedUnit(static_cast<wchar_t>(unit));
        }
        return plane;
    }();
    const auto unit = static_cast<std::uint32_t>(c);
    return unit < kFirstPlane.size() ? kFirstPlane[unit] : ComparedUnit(c);
}

// The text in one view, each unit as it compares.
std::wstring ComparedText(const std::wstring& text, wchar_t (*seen)(wchar_t)) {
    std::wstring compared;
    compared.reserve(text.size());
    for (const wchar_t c : text) {
        compared += Compared(seen(c));
    }
    return compared;
}

// The form, compared, at at in the text as it stands or as one of the narrowings shows it: the
// views hold the text so compared, unit for unit.
bool SameWhenCompared(const std::wstring (&views)[3], size_t at, const std::wstring& form) {
    return at + form.size() <= views[0].size() &&
           std::any_of(std::begin(views), std::end(views), [&](const std::wstring& view) {
               return view.compare(at, form.size(), form) == 0;
           });
}

// The forms come compared, each unit as it compares, and keep their lengths.
std::wstring ScrubbedOnce(const std::wstring& text, const std::vector<std::wstring>& forms) {
    const std::wstring views[3] = {ComparedText(text, &AsItStands), ComparedText(text, &Truncated),
                                   ComparedText(text, &Latin1)};
    std::wstring scrubbed;
    size_t i = 0;
    while (i < text.size()) {
        // A mask already there stays, unless a longer form begins with it.
        const bool mask = text.compare(i, 8, kMask) == 0;
        size_t longest = mask ? 8 : 0;
        for (const std::wstring& form : forms) {
            if (form.size() > longest && SameWhenCompared(views, i, form) &&
                StandsAlone(text, i, form.size())) {
                longest = form.size();
            }
        }
        if (mask && longest == 8) {
            scrubbed += kMask;
            i += 8;
        } else if (longest == 0) {
            scrubbed += text[i++];
        } else {
            scrubbed += kMask;
            i += longest;
        }
    }
    return scrubbed;
}

}  // namespace

std::wstring Scrubbed(const std::wstring& text, const std::vector<std::wstring>& forms) {
    std::vector<std::wstring> comparedForms;
    for (const std::wstring& form : forms) {
        comparedForms.push_back(ComparedText(form, &AsItStands));
    }
    std::wstring scrubbed = text;
    for (std::wstring last; scrubbed != last;) {
        last = scrubbed;
        scrubbed = ScrubbedOnce(last, comparedForms);
    }
    return scrubbed;
}

std::wstring Shown(const std::wstring& processed, size_t offset, size_t masked,
                   const std::vector<std::wstring>& forms) {
    if (masked == std::wstring::npos) {
        return Scrubbed(processed, forms);
    }
    const size_t kept = masked <= offset ? 0 : std::min(masked - offset, processed.size());
    return Scrubbed(processed.substr(0, kept), forms) + kMask;
}

std::wstring ShownCopy(const std::wstring& text, const std::vector<std::wstring>& forms) {
    // While the whole is scrubbed again, each mask stands as a zero unit: a command line holds
    // none, no form matches it and it ends a word in every view, as the mask does. Read as stars,
    // a mask after a kept '*' would be taken from the left and leave its own last star alone.
    const wchar_t placed = L'\0';
    const std::vector<std::wstring> words = Words(text);
    const std::vector<size_t> masked = MaskedParts(words);
    std::wstring copy;
    for (size_t i = 0; i < words.size(); ++i) {
        std::wstring shown = Shown(words[i], 0, masked[i], forms);
        if (masked[i] != std::wstring::npos) {
            shown.replace(shown.size() - 8, 8, 1, placed);
        }
        copy += (i == 0 ? L"" : L" ") + shown;
    }
    std::wstring scrubbed;
    for (const wchar_t c : Scrubbed(copy, forms)) {
        scrubbed += c == placed ? std::wstring(kMask) : std::wstring(1, c);
    }
    return scrubbed;
}

std::wstring Fill(const std::wstring& text, const std::wstring& word) {
    std::wstring filled = text;
    const size_t placeholder = filled.find(L"{0}");
    if (placeholder != std::wstring::npos) {
        filled.replace(placeholder, 3, word);
    }
    return filled;
}

}  // namespace model
