// Feeds arbitrary command lines to the arguments-record masking and to CommandLine::Parse with the
// stand-in licensing library, checks what must hold for every input, and compares what Parse did
// with what a reference model of the grammar predicts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ClosingTexts.h"
#include "Exception.h"
#include "FakePlatform.h"
#include "GrammarModel.h"
#include "LogRecord.h"
#include "commandline/CommandLine.h"
#include "commandline/SerialNumberMasking.h"
#include "entry/RunEvent.h"
#include "entry/RunProgram.h"
#include "text/Utf8.h"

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

// The forms of the secrets in the log's records: the host fake narrows each UTF-16 unit to its low
// byte in the arguments record and to Latin-1, with '?' beyond it, in the others. A Latin-1 form
// that is nothing but the '?' put for units beyond Latin-1 tells nothing of the secret: any other
// such character reads the same, so it is no form of it.
std::vector<std::wstring> NarrowedForms(const std::vector<std::wstring>& forms) {
    std::vector<std::wstring> narrowed;
    for (const std::wstring& form : forms) {
        std::wstring truncated;
        for (const wchar_t c : form) {
            truncated += static_cast<wchar_t>(static_cast<std::uint32_t>(c) & 0xFF);
        }
        narrowed.push_back(truncated);
        const bool allBeyondLatin1 = std::all_of(form.begin(), form.end(), [](wchar_t c) {
            return static_cast<std::uint32_t>(c) > 0xFF;
        });
        if (!allBeyondLatin1) {
            narrowed.push_back(ToLatin1Units(form));
        }
    }
    return narrowed;
}

// A form that stands alone outside the masks already in the text.
std::optional<std::wstring> LeakIn(const std::wstring& text,
                                   const std::vector<std::wstring>& forms) {
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 8, model::kMask) == 0) {
            i += 8;
            continue;
        }
        for (const std::wstring& form : forms) {
            if (text.compare(i, form.size(), form) == 0 &&
                model::StandsAlone(text, i, form.size())) {
                return form;
            }
        }
        ++i;
    }
    return std::nullopt;
}

// The secrets are the words that the model hides, not those the program hides, so that a word
// that the program fails to hide is still looked for: no form of one may stand alone in a debug
// line or a log record (the arguments record and the exception record included). Inside a longer
// word it is part of that word.
void CheckNoSecretInClear(const std::wstring& commandLine, const fake::Platform& platform) {
    const std::wstring maskedCopy = MaskSerialNumbers(commandLine);
    const std::wstring expectedCopy = model::MaskedCopy(commandLine);
    if (maskedCopy != expectedCopy) {
        Fail("arguments record differs from the model",
             fake::ToUtf8(maskedCopy) + ", expected " + fake::ToUtf8(expectedCopy));
    }
    const std::vector<std::wstring> hidden = model::HiddenWords(commandLine);
    if (HiddenWords(commandLine) != hidden) {
        Fail("hidden words differ from the model", fake::ToUtf8(commandLine));
    }
    if (hidden.empty()) {
        return;
    }
    const std::vector<std::wstring> forms = model::HiddenForms(hidden);
    const std::vector<std::wstring> narrowed = NarrowedForms(forms);
    for (const std::string& line : platform.Lines(fake::Channel::Debug)) {
        if (const auto leak = LeakIn(text::FromUtf8(line), forms)) {
            Fail("hidden word on the debug output", fake::ToUtf8(*leak) + " in " + line);
        }
    }
    for (const std::string& record : platform.Lines(fake::Channel::Log)) {
        if (const auto leak = LeakIn(FromLatin1(RecordMessage(record)), narrowed)) {
            Fail("hidden word in a log record", record);
        }
    }
}

// Each ERROR line has its record right before it: the model's line, narrowed and scrubbed on
// its own, with the narrowed forms of the secrets.
void CheckErrorsLoggedFirst(const std::wstring& commandLine, const model::Outcome& expected,
                            const fake::Platform& platform) {
    const std::vector<std::wstring> narrowed =
        NarrowedForms(model::HiddenForms(model::HiddenWords(commandLine)));
    const std::vector<fake::Event>& events = platform.events;
    size_t errors = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const fake::Event& event = events[i];
        if (event.channel != fake::Channel::Debug || !StartsWith(event.text, "ERROR: ")) {
            continue;
        }
        if (i == 0 || events[i - 1].channel != fake::Channel::Log) {
            Fail("ERROR line without its log record before it", event.text);
        }
        if (errors == expected.errorLines.size()) {
            Fail("ERROR line the model does not write", event.text);
        }
        if (FromLatin1(RecordMessage(events[i - 1].text)) !=
            model::Scrubbed(ToLatin1Units(expected.errorLines[errors++]), narrowed)) {
            Fail("log record differs from its ERROR line", events[i - 1].text);
        }
    }
}

// The run's one event: the command line as the arguments record has it, the ERROR lines as the
// debug output has them, and no form of a hidden word standing alone in any of its texts.
void CheckEventStrings(const std::wstring& commandLine, const fake::Platform& platform) {
    if (platform.eventLog.reported.size() != 1) {
        Fail("not one event for the run", std::to_string(platform.eventLog.reported.size()));
    }
    const std::vector<std::wstring>& strings = platform.eventLog.reported[0].strings;
    if (strings.size() != 7) {
        Fail("the event has not seven strings", std::to_string(strings.size()));
    }
    const std::vector<std::wstring> forms = model::HiddenForms(model::HiddenWords(commandLine));
    if (strings[1] != model::Scrubbed(model::MaskedCopy(commandLine), forms)) {
        Fail("the event's command line differs from the arguments record",
             fake::ToUtf8(strings[1]));
    }
    std::wstring errors;
    for (const std::string& line : platform.Lines(fake::Channel::Debug)) {
        if (StartsWith(line, "ERROR: ")) {
            errors += (errors.empty() ? L"" : L"\r\n") + text::FromUtf8(line);
        }
    }
    // A string longer than the event takes is cut, and says so at its end.
    const std::wstring cutMark = L" [cut]";
    const bool cut =
        strings[3].size() > cutMark.size() &&
        strings[3].compare(strings[3].size() - cutMark.size(), cutMark.size(), cutMark) == 0 &&
        errors.size() > 8000;
    const bool errorsAsShown =
        cut ? errors.compare(0, strings[3].size() - cutMark.size(), strings[3], 0,
                             strings[3].size() - cutMark.size()) == 0
            : strings[3] == (errors.empty() ? L"none" : errors);
    if (!errorsAsShown || strings[3].size() > 8000) {
        Fail("the event's errors differ from the ERROR lines", fake::ToUtf8(strings[3]));
    }
    // The exit code and the process id (strings 5 and 6) are the program's own numbers, as the
    // process field of a record is. The CR LF between the errors is the program's own too: a
    // serial number that is a CR stands alone there, and says nothing.
    std::vector<std::wstring> texts = {strings[0], strings[1], strings[2], strings[6]};
    for (size_t begin = 0;;) {
        const size_t end = std::min(strings[3].find(L"\r\n", begin), strings[3].size());
        texts.push_back(strings[3].substr(begin, end - begin));
        if (end == strings[3].size()) {
            break;
        }
        begin = end + 2;
    }
    for (const std::wstring& text : texts) {
        if (const auto leak = LeakIn(text, forms)) {
            Fail("hidden word in the event", fake::ToUtf8(*leak) + " in " + fake::ToUtf8(text));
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
                       const std::optional<std::string>& thrown, bool success, bool reboot,
                       bool detailedExitCodes) {
    std::vector<std::string> actual;
    for (const std::string& event : platform.Transcript()) {
        if (StartsWith(event, "licensing: ") || StartsWith(event, "debug: ")) {
            actual.push_back(event);
        }
    }
    // The driver's closing line ends the run, after all that Parse did.
    const std::string closing = actual.empty() ? "(nothing)" : actual.back();
    const bool closed = thrown    ? StartsWith(closing, "debug: " + testsupport::kExceptionOccurred)
                        : success ? closing == "debug: " + testsupport::kAllCommandsCompleted
                                  : closing == "debug: " + testsupport::kCommandLineHadErrors;
    if (!closed) {
        Fail("the run's closing line is not the outcome's", closing);
    }
    actual.pop_back();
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
    if (!thrown && detailedExitCodes != expected.detailedExitCodes) {
        Fail("IsDetailedExitCodes differs from the model", detailedExitCodes ? "true" : "false");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::wstring commandLine =
        text::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
    // The command line is zero-terminated: a zero unit ends it.
    commandLine = commandLine.substr(0, commandLine.find(L'\0'));
    if (commandLine.empty()) {
        return 0;
    }
    fake::Reset();
    // The argument branch as the run's driver runs it, in its exception funnel; the exception is
    // kept on its way there.
    BeginRun(commandLine.c_str());
    CommandLine processor;
    std::optional<Exception> thrown;
    bool success = false;
    const bool cleanRun = RunInExceptionFunnel([&] {
        try {
            success = ProcessCommandLine(commandLine.c_str(), processor);
        } catch (const Exception& exception) {
            thrown = exception;
            throw;
        }
    });
    if (!cleanRun && !thrown) {
        Fail("Parse threw", "something other than an Exception");
    }
    if (thrown) {
        // The only library operation that may fail without an injected fault is the making of a
        // Version from a version text.
        const std::string message = fake::ToUtf8(thrown->Message());
        const std::string versionRefused = "\" is not a valid version.";
        if (message.size() < versionRefused.size() ||
            message.compare(message.size() - versionRefused.size(), versionRefused.size(),
                            versionRefused) != 0) {
            Fail("Parse threw", message);
        }
    }
    const model::Outcome expected = model::Predict(commandLine);
    const std::optional<std::string> thrownText =
        thrown ? std::optional<std::string>(fake::ToUtf8(thrown->Message())) : std::nullopt;
    CheckAgainstModel(expected, fake::Get(), thrownText, success, processor.IsReboot(),
                      processor.IsDetailedExitCodes());
    if (!thrown) {
        CheckDispatch(fake::Get());
    }
    CheckErrorsLoggedFirst(commandLine, expected, fake::Get());
    // The library's message may name a hidden word (a version text): reported as the funnel
    // reports it, it must not show it.
    CheckNoSecretInClear(commandLine, fake::Get());
    RunEvent::ReportOnce(cleanRun ? 0 : 1);
    CheckEventStrings(commandLine, fake::Get());
    return 0;
}
