// Feeds arbitrary command lines to the arguments-record masking and to CommandLine::Parse with the
// stand-in licensing library, checks what must hold for every input, and compares what Parse did
// with what a reference model of the grammar predicts. The run's event is reported after the
// parse, and its strings are checked for masked words too.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Exception.h"
#include "FakePlatform.h"
#include "GrammarModel.h"
#include "LogRecord.h"
#include "commandline/CommandLine.h"
#include "commandline/SerialNumberMasking.h"
#include "entry/RunEvent.h"

namespace {

[[noreturn]] void Fail(const char* invariant, const std::string& detail) {
    fprintf(stderr, "invariant broken: %s: %s\n", invariant, detail.c_str());
    abort();
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The message of a detailed record, which ends in its CR LF.
std::string RecordMessage(const std::string& record) {
    const bool lineEnd = record.size() >= 2 && record.compare(record.size() - 2, 2, "\r\n") == 0;
    const std::optional<testsupport::LogRecord> parsed =
        testsupport::ParseDetailedRecord(record.substr(0, lineEnd ? record.size() - 2 : 0));
    if (!lineEnd || !parsed) {
        Fail("every record is detailed and ends in CR LF", record);
    }
    // Each LF of the message went to the file as CR LF.
    std::string message;
    for (const char c : parsed->message) {
        if (c == '\n' && !message.empty() && message.back() == '\r') {
            message.pop_back();
        }
        message += c;
    }
    return message;
}

const char* const kActivationOperations[] = {
    "StartLicensingWizard(", "StartLicensingWizardForProductActivation(", "ActivateFamilySilently(",
    "ActivatePackagesSilently("};

// The host fake narrows to Latin-1: each record byte is one unit.
std::wstring FromLatin1(const std::string& bytes) {
    std::wstring wide;
    for (const char c : bytes) {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    return wide;
}

std::wstring ToLatin1Units(const std::wstring& text) {
    std::wstring units;
    for (const wchar_t c : text) {
        units += static_cast<std::uint32_t>(c) <= 0xFF ? c : L'?';
    }
    return units;
}

// What the program may print about an unmasked word: the word itself, the processed forms a
// message quotes, and every text around a quoted word. The records hold the narrowed text, in which
// distinct words may become alike, so each text is kept in its narrowed form as well.
class LegitimateTexts {
public:
    explicit LegitimateTexts(const std::vector<std::wstring>& unmaskedWords,
                             const std::vector<std::wstring>& requestQuotingTexts = {}) {
        for (const std::wstring& text : model::kFixedTexts) {
            Add(text);
        }
        std::vector<std::wstring> quotable = {model::kMask};
        for (const std::wstring& word : unmaskedWords) {
            Add(word);
            quotable.push_back(model::ValueText(word));
            quotable.push_back(model::ServerName(model::ValueText(word)));
            if (model::IsFlagWord(word)) {
                quotable.push_back(model::FlagName(word));
            }
        }
        for (const std::vector<std::wstring>* texts :
             {&model::kQuotingTexts, &requestQuotingTexts}) {
            for (const std::wstring& text : *texts) {
                for (const std::wstring& word : quotable) {
                    Add(model::Fill(text, word));
                }
            }
        }
    }

    // A masked word can be looked for only when it occurs nowhere else for another reason.
    bool Hold(const std::wstring& word) const {
        return m_texts.find(word) != std::wstring::npos ||
               m_narrowed.find(ToLatin1Units(word)) != std::wstring::npos;
    }

private:
    // Each text after a zero unit, which no word holds, so that a match lies within one text.
    void Add(const std::wstring& text) {
        m_texts += L'\0';
        m_texts += text;
        m_narrowed += L'\0';
        m_narrowed += ToLatin1Units(text);
    }

    std::wstring m_texts;
    std::wstring m_narrowed;
};

// The secrets are the words that the model masks, not those the program masks, so that a word the
// program fails to mask is still looked for. A word of a quoted serial number that is read as a
// licence server name is named on the server's debug line, as any server name is, and only there.
void CheckNoSecretInClear(const std::wstring& commandLine, const model::Outcome& expected,
                          const fake::Platform& platform) {
    const std::vector<std::wstring> words = model::Words(commandLine);
    const std::vector<bool> masked = model::MaskedWords(words);
    std::set<std::wstring> secrets;
    std::vector<std::wstring> unmaskedWords;
    std::vector<std::wstring> namedOnTheDebugOutput;  // the unmasked words and the server names
    for (size_t i = 0; i < words.size(); ++i) {
        if (masked[i]) {
            secrets.insert(words[i]);
        } else {
            unmaskedWords.push_back(words[i]);
        }
        if (!masked[i] || expected.serverNames[i]) {
            namedOnTheDebugOutput.push_back(words[i]);
        }
    }
    const std::wstring maskedCopy = MaskSerialNumbers(commandLine);
    const std::wstring expectedCopy = model::MaskedCopy(commandLine);
    if (maskedCopy != expectedCopy) {
        Fail("arguments record differs from the model",
             fake::ToUtf8(maskedCopy) + ", expected " + fake::ToUtf8(expectedCopy));
    }
    secrets.erase(std::wstring());
    if (secrets.empty()) {
        return;
    }
    const std::vector<std::string> debugLines = platform.Lines(fake::Channel::Debug);
    const std::vector<std::string> records = platform.Lines(fake::Channel::Log);
    std::vector<std::wstring> debugTexts;
    for (const std::string& line : debugLines) {
        debugTexts.push_back(fake::FromUtf8(line));
    }
    std::vector<std::wstring> recordTexts;
    for (const std::string& record : records) {
        recordTexts.push_back(FromLatin1(RecordMessage(record)));
    }
    const LegitimateTexts legitimateInRecords(unmaskedWords);
    // Most inputs name no server inside a serial number: the same texts then.
    const std::optional<LegitimateTexts> withServerNames =
        namedOnTheDebugOutput.size() > unmaskedWords.size()
            ? std::optional<LegitimateTexts>(LegitimateTexts(namedOnTheDebugOutput))
            : std::nullopt;
    const LegitimateTexts& legitimateOnDebug =
        withServerNames ? *withServerNames : legitimateInRecords;
    for (const std::wstring& secret : secrets) {
        const bool mayBeOnDebug = legitimateOnDebug.Hold(secret);
        for (size_t i = 0; i < debugTexts.size() && !mayBeOnDebug; ++i) {
            if (debugTexts[i].find(secret) != std::wstring::npos) {
                Fail("masked word on the debug output", debugLines[i]);
            }
        }
        if (legitimateInRecords.Hold(secret)) {
            continue;
        }
        for (size_t i = 0; i < recordTexts.size(); ++i) {
            if (recordTexts[i].find(ToLatin1Units(secret)) != std::wstring::npos) {
                Fail("masked word in a log record", records[i]);
            }
        }
        if (maskedCopy.find(secret) != std::wstring::npos) {
            Fail("masked word in the arguments record", fake::ToUtf8(maskedCopy));
        }
    }
}

// How the event's request string puts a value: in double quotes, then a comma, a semicolon or the
// end. The words around it hold no blank, so a masked word (which holds none either) found there
// lies within one of these.
const std::vector<std::wstring> kRequestQuotingTexts = {L"the family \"{0}\",",
                                                        L"the product \"{0}\",",
                                                        L"the package \"{0}\"",
                                                        L"the component \"{0}\"",
                                                        L"version \"{0}\",",
                                                        L"user \"{0}\";",
                                                        L"user \"{0}\"",
                                                        L"\"{0}\";",
                                                        L"\"{0}\"",
                                                        L"everything, with the wizard",
                                                        L"silently; user",
                                                        L"organisation \"{0}\""};

// The event's strings: the command line as the arguments record has it (checked above), the ERROR
// lines as the debug output has them (checked above), and the request, in which no word that the
// model masks may appear.
void CheckEventStrings(const std::wstring& commandLine, const fake::Platform& platform) {
    if (platform.eventLog.reported.size() != 1) {
        Fail("not one event for the run", std::to_string(platform.eventLog.reported.size()));
    }
    const std::vector<std::wstring>& strings = platform.eventLog.reported[0].strings;
    if (strings.size() != 7) {
        Fail("the event has not seven strings", std::to_string(strings.size()));
    }
    if (strings[1] != model::MaskedCopy(commandLine)) {
        Fail("the event's command line differs from the arguments record",
             fake::ToUtf8(strings[1]));
    }
    std::wstring errors;
    for (const std::string& line : platform.Lines(fake::Channel::Debug)) {
        if (StartsWith(line, "ERROR: ")) {
            errors += (errors.empty() ? L"" : L"\r\n") + fake::FromUtf8(line);
        }
    }
    if (strings[3] != (errors.empty() ? L"none" : errors)) {
        Fail("the event's errors differ from the ERROR lines", fake::ToUtf8(strings[3]));
    }
    const std::vector<std::wstring> words = model::Words(commandLine);
    const std::vector<bool> masked = model::MaskedWords(words);
    std::vector<std::wstring> unmaskedWords;
    for (size_t i = 0; i < words.size(); ++i) {
        if (!masked[i]) {
            unmaskedWords.push_back(words[i]);
        }
    }
    const LegitimateTexts legitimate(unmaskedWords, kRequestQuotingTexts);
    for (size_t i = 0; i < words.size(); ++i) {
        if (masked[i] && !words[i].empty() && !legitimate.Hold(words[i]) &&
            strings[2].find(words[i]) != std::wstring::npos) {
            Fail("masked word in the event's request", fake::ToUtf8(strings[2]));
        }
    }
}

void CheckErrorsLoggedFirst(const fake::Platform& platform) {
    const std::vector<fake::Event>& events = platform.events;
    for (size_t i = 0; i < events.size(); ++i) {
        const fake::Event& event = events[i];
        if (event.channel != fake::Channel::Debug || !StartsWith(event.text, "ERROR: ")) {
            continue;
        }
        if (i == 0 || events[i - 1].channel != fake::Channel::Log) {
            Fail("ERROR line without its log record before it", event.text);
        }
        if (FromLatin1(RecordMessage(events[i - 1].text)) !=
            ToLatin1Units(fake::FromUtf8(event.text))) {
            Fail("log record differs from its ERROR line", events[i - 1].text);
        }
    }
}

void CheckDispatch(const fake::Platform& platform) {
    int updates = 0;
    int activations = 0;
    for (const std::string& line : platform.Lines(fake::Channel::Licensing)) {
        updates += line == "UpdateSerialNumbers()";
        for (const char* operation : kActivationOperations) {
            activations += StartsWith(line, operation);
        }
    }
    if (updates != 1) {
        Fail("UpdateSerialNumbers not called exactly once", std::to_string(updates));
    }
    if (activations > 1) {
        Fail("more than one activation dispatched", std::to_string(activations));
    }
}

// The library calls and debug lines, call by call, then the outcome.
void CheckAgainstModel(const model::Outcome& expected, const fake::Platform& platform,
                       const std::optional<std::string>& thrown, bool success, bool reboot) {
    std::vector<std::string> actual;
    for (const std::string& event : platform.Transcript()) {
        if (StartsWith(event, "licensing: ") || StartsWith(event, "debug: ")) {
            actual.push_back(event);
        }
    }
    for (size_t i = 0; i < std::max(actual.size(), expected.events.size()); ++i) {
        const std::string made = i < actual.size() ? actual[i] : "(nothing)";
        const std::string due = i < expected.events.size() ? expected.events[i] : "(nothing)";
        if (made != due) {
            Fail("Parse differs from the model",
                 "event " + std::to_string(i + 1) + ": made " + made + ", expected " + due);
        }
    }
    if (thrown != expected.exception) {
        Fail("Parse threw otherwise than the model",
             thrown.value_or("nothing") + ", expected " + expected.exception.value_or("nothing"));
    }
    if (!thrown && success != expected.success) {
        Fail("Parse returned otherwise than the model", success ? "true" : "false");
    }
    if (!thrown && reboot != expected.reboot) {
        Fail("IsReboot differs from the model", reboot ? "true" : "false");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::wstring commandLine =
        fake::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
    // The command line is zero-terminated: a zero unit ends it.
    commandLine = commandLine.substr(0, commandLine.find(L'\0'));
    if (commandLine.empty()) {
        return 0;
    }
    fake::Reset();
    RunEvent::BeginRun(commandLine.c_str());
    CommandLine processor;
    std::optional<std::string> thrown;
    bool success = false;
    try {
        success = processor.Parse(commandLine.c_str());
    } catch (const Exception& exception) {
        thrown = fake::ToUtf8(exception.Message());
        // The only library operation that may fail without an injected fault is the making of a
        // Version from a version text.
        const std::string versionRefused = "\" is not a valid version.";
        if (thrown->size() < versionRefused.size() ||
            thrown->compare(thrown->size() - versionRefused.size(), versionRefused.size(),
                            versionRefused) != 0) {
            Fail("Parse threw", *thrown);
        }
    }
    const model::Outcome expected = model::Predict(commandLine);
    CheckAgainstModel(expected, fake::Get(), thrown, success, processor.IsReboot());
    if (thrown) {
        return 0;
    }
    CheckDispatch(fake::Get());
    CheckErrorsLoggedFirst(fake::Get());
    CheckNoSecretInClear(commandLine, expected, fake::Get());
    RunEvent::Choose(success ? RunEvent::kCompleted : RunEvent::kCommandLineHadErrors, L"");
    RunEvent::ReportOnce(0);
    CheckEventStrings(commandLine, fake::Get());
    return 0;
}
