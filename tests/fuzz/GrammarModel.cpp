#include "GrammarModel.h"

#include <cstdint>
#include <map>

#include "Exception.h"
#include "FakePlatform.h"
#include "platform/Culture.h"
#include "platform/Licensing.h"

namespace model {

const std::vector<std::wstring> kQuotingTexts = {
    L"ERROR: \"{0}\" is not a recognized command line flag.",
    L"ERROR: \"{0}\" is not a valid command line flag or argument.",
    L"ERROR: Failed to create a locale from the argument passed ({0}) in the command line.",
    L"Adding server: {0}", L"Invalid server name: {0}"};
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
    Reboot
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
                                                  {L"reboot", Slot::Reboot}};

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
        : m_words(Words(commandLine)), m_masked(MaskedWords(m_words)) {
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
            Error(kUnrecognizedFlag, Quoted(i, name));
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
                Error(kInvalidArgument, Quoted(i, value));
                m_outcome.success = false;
                break;
            case Slot::Locale:
                ConvertLocale(i, value);
                break;
            case Slot::Server:
                m_outcome.serverNames[i] = true;
                AddServer(value);
                // Only a comma at the end goes on with the list, whatever the next word is.
                if (!value.empty() && value.back() == L',') {
                    m_wanted = Slot::Server;
                    m_remembered = remembered;
                }
                break;
            case Slot::Reboot:
                m_outcome.reboot = MeansTrue(value);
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
            Error(kInvalidLocale, Quoted(i, value));
        }
    }

    void AddServer(const std::wstring& value) {
        const std::wstring name = ServerName(value);
        Call("TryAddToServerList(" + Quote(name) + ")");
        Debug(Fill(ServerTaken(name) ? kServerAdded : kServerRefused, name));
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

    std::wstring Quoted(size_t i, const std::wstring& processed) const {
        return m_masked[i] ? kMask : processed;
    }

    void Error(const std::wstring& text, const std::wstring& word) { Debug(Fill(text, word)); }
    void Debug(const std::wstring& line) {
        m_outcome.events.push_back("debug: " + fake::ToUtf8(line));
    }
    void Call(const std::string& line) { m_outcome.events.push_back("licensing: " + line); }

    const std::vector<std::wstring> m_words;
    const std::vector<bool> m_masked;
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

std::vector<bool> MaskedWords(const std::vector<std::wstring>& words) {
    std::vector<bool> masked(words.size(), false);
    for (size_t flag = 0; flag < words.size(); ++flag) {
        if (!IsFlagWord(words[flag]) || FlagName(words[flag]) != L"serialnumber") {
            continue;
        }
        size_t first = flag + 1;
        while (first < words.size() && words[first].empty()) {
            ++first;
        }
        if (first == words.size()) {
            continue;
        }
        masked[first] = true;
        // A serial number in quotes: its words run to the first later word that ends with the
        // quote it began with, unless the first word closes it itself, or to the last word.
        const std::wstring& opening = words[first];
        const wchar_t quote = opening[0];
        const bool quoted = quote == L'"' || quote == L'\'';
        if (!quoted || (opening.size() >= 2 && opening.back() == quote)) {
            continue;
        }
        for (size_t word = first + 1; word < words.size(); ++word) {
            masked[word] = true;
            if (!words[word].empty() && words[word].back() == quote) {
                break;
            }
        }
    }
    return masked;
}

std::wstring MaskedCopy(const std::wstring& text) {
    const std::vector<std::wstring> words = Words(text);
    const std::vector<bool> masked = MaskedWords(words);
    std::wstring copy;
    for (size_t i = 0; i < words.size(); ++i) {
        copy += (i == 0 ? L"" : L" ") + (masked[i] ? std::wstring(kMask) : words[i]);
    }
    return copy;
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
