// Feeds arbitrary command lines to the arguments-record masking and to CommandLine::Parse with the
// stand-in licensing library, checks what must hold for every input, and compares what Parse did
// with what a reference model of the grammar predicts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "CharacterClasses.h"
#include "GrammarModel.h"
#include "commandline/CommandLine.h"
#include "commandline/CommandLineWords.h"
#include "entry/RunEvent.h"
#include "entry/RunProgram.h"
#include "exception/Exception.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/ClosingTexts.h"
#include "tests/support/LogRecord.h"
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
// byte in the arguments record and to Latin-1, with '?' beyond it, in the others. A narrowed form
// of nothing but characters that are no letter or digit and not the form's own (the '?' put for
// units beyond Latin-1, a blank that U+0620 keeps) tells nothing of the secret: any other such
// character reads the same, so it is no form of it.
std::vector<std::wstring> NarrowedForms(const std::vector<std::wstring>& forms) {
    std::vector<std::wstring> narrowed;
    for (const std::wstring& form : forms) {
        std::wstring truncated;
        for (const wchar_t c : form) {
            truncated += static_cast<wchar_t>(static_cast<std::uint32_t>(c) & 0xFF);
        }
        for (const std::wstring& candidate : {truncated, ToLatin1Units(form)}) {
            const bool tells = std::any_of(candidate.begin(), candidate.end(), [&form](wchar_t c) {
                return model::IsWordCharacter(c) || form.find(c) != std::wstring::npos;
            });
            if (tells) {
                narrowed.push_back(candidate);
            }
        }
    }
    return narrowed;
}

// What of a debug line or a record came from outside: the word a program's text quotes; nothing
// of a fixed text, which is never scrubbed; all of any other line.
std::wstring OutsidePart(const std::wstring& line) {
    std::vector<std::wstring> quoting = model::kQuotingTexts;
    for (const wchar_t* text : {L"Arguments passed: {0}.", L"[Exception]{0}"}) {
        quoting.emplace_back(text);
    }
    quoting.push_back(text::FromUtf8(testsupport::kExceptionOccurred) + L"{0}");
    for (const std::wstring& text : quoting) {
        const size_t placeholder = text.find(L"{0}");
        const size_t suffix = text.size() - placeholder - 3;
        if (line.size() >= text.size() - 3 &&
            line.compare(0, placeholder, text, 0, placeholder) == 0 &&
            line.compare(line.size() - suffix, suffix, text, placeholder + 3, suffix) == 0) {
            return line.substr(placeholder, line.size() - placeholder - suffix);
        }
    }
    // The closing lines, also as the event quotes them, without their empty line before.
    const std::vector<std::string> closing = {
        testsupport::kAllCommandsCompleted, testsupport::kCommandLineHadErrors,
        testsupport::kAllCommandsCompleted.substr(1), testsupport::kCommandLineHadErrors.substr(1)};
    const bool fixed =
        std::find(model::kFixedTexts.begin(), model::kFixedTexts.end(), line) !=
            model::kFixedTexts.end() ||
        std::find(closing.begin(), closing.end(), fake::ToUtf8(line)) != closing.end();
    return fixed ? std::wstring() : line;
}

// What the model makes of the command line's secrets, made once for the checks of every output:
// the scrubbing is the costliest part of the model.
struct ExpectedMasking {
    explicit ExpectedMasking(const std::wstring& commandLine)
        : hidden(model::HiddenWords(commandLine)),
          forms(model::HiddenForms(hidden)),
          copy(model::ShownCopy(commandLine, forms)) {}

    std::vector<std::wstring> hidden;
    std::vector<std::wstring> forms;
    std::wstring copy;  // the arguments record's, which the event quotes too
};

// A form that stands alone at one of the places in the text.
std::optional<std::wstring> LeakAt(const std::wstring& text, size_t begin, size_t end,
                                   const std::vector<std::wstring>& forms) {
    for (size_t i = begin; i < end; ++i) {
        for (const std::wstring& form : forms) {
            if (text.compare(i, form.size(), form) == 0 &&
                model::StandsAlone(text, i, form.size())) {
                return form;
            }
        }
    }
    return std::nullopt;
}

// A form that stands alone outside the masks already in the text. In a run of stars the masks may
// lie anywhere: a '*' kept before a mask (a separator "*" after the flag name, next to its 'r')
// makes nine stars of which the first is the word's own. The run is clean when some placement of
// its masks leaves no form alone in the stars around them.
std::optional<std::wstring> LeakIn(const std::wstring& text,
                                   const std::vector<std::wstring>& forms) {
    const size_t mask = std::wcslen(model::kMask);
    for (size_t i = 0; i < text.size();) {
        const size_t run = std::min(text.find_first_not_of(L'*', i), text.size()) - i;
        if (run < mask) {
            if (const auto leak = LeakAt(text, i, i + std::max<size_t>(run, 1), forms)) {
                return leak;
            }
            i += std::max<size_t>(run, 1);
            continue;
        }
        std::optional<std::wstring> first;
        for (size_t before = 0; before < mask && before + mask <= run; ++before) {
            const size_t after = (run - before) % mask;
            auto leak = LeakAt(text, i, i + before, forms);
            if (!leak) {
                leak = LeakAt(text, i + run - after, i + run, forms);
            }
            if (!leak) {
                first.reset();
                break;
            }
            first = first ? first : leak;
        }
        if (first) {
            return first;
        }
        i += run;
    }
    return std::nullopt;
}

// The secrets are the words that the model hides, not those the program hides, so that a word
// that the program fails to hide is still looked for: no form of one may stand alone in a debug
// line or a log record (the arguments record and the exception record included). Inside a longer
// word it is part of that word.
void CheckNoSecretInClear(const std::wstring& commandLine, const ExpectedMasking& expected,
                          const fake::Platform& platform) {
    const std::vector<std::wstring>& forms = expected.forms;
    const CommandLineWords words(commandLine);
    if (words.Secrets() != expected.hidden) {
        Fail("hidden words differ from the model", fake::ToUtf8(commandLine));
    }
    const std::wstring maskedCopy = words.ShownText();
    if (maskedCopy != expected.copy) {
        Fail("arguments record differs from the model",
             fake::ToUtf8(maskedCopy) + ", expected " + fake::ToUtf8(expected.copy));
    }
    if (expected.hidden.empty()) {
        return;
    }
    const std::vector<std::wstring> narrowed = NarrowedForms(forms);
    for (const std::string& line : platform.Lines(fake::Channel::Debug)) {
        if (const auto leak = LeakIn(OutsidePart(text::FromUtf8(line)), forms)) {
            Fail("hidden word on the debug output", fake::ToUtf8(*leak) + " in " + line);
        }
    }
    for (const std::string& record : platform.Lines(fake::Channel::Log)) {
        if (const auto leak = LeakIn(OutsidePart(FromLatin1(RecordMessage(record))), narrowed)) {
            Fail("hidden word in a log record", record);
        }
    }
}

// Each ERROR line has its record right before it: the model's line, narrowed.
void CheckErrorsLoggedFirst(const model::Outcome& expected, const fake::Platform& platform) {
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
            ToLatin1Units(expected.errorLines[errors++])) {
            Fail("log record differs from its ERROR line", events[i - 1].text);
        }
    }
}

// The run's one event: the command line as the arguments record has it, the ERROR lines as the
// debug output has them, and no form of a hidden word standing alone in any of its texts.
void CheckEventStrings(const std::wstring& commandLine, const ExpectedMasking& expected,
                       const fake::Platform& platform) {
    if (platform.eventLog.reported.size() != 1) {
        Fail("not one event for the run", std::to_string(platform.eventLog.reported.size()));
    }
    const std::vector<std::wstring>& strings = platform.eventLog.reported[0].strings;
    if (strings.size() != 7) {
        Fail("the event has not seven strings", std::to_string(strings.size()));
    }
    const std::vector<std::wstring>& forms = expected.forms;
    if (strings[1] != (commandLine.empty() ? L"none" : expected.copy)) {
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
    // What came from outside: the outcome's, the command line, the request's quoted values, the
    // error lines' quoted words and the path. The exit code and the process id (strings 5 and 6)
    // are the program's own numbers, as the process field of a record is. The CR LF between the
    // errors is the program's own too: a serial number that is a CR stands alone there.
    std::vector<std::wstring> outside = {OutsidePart(strings[0]), strings[1], strings[6]};
    for (size_t open = strings[2].find(L'"'); open != std::wstring::npos;
         open = strings[2].find(L'"', open + 1)) {
        const size_t close = strings[2].find(L'"', open + 1);
        const std::wstring quoted = strings[2].substr(open + 1, close - std::min(close, open + 1));
        // A family's version is the program's own text.
        if (strings[2].compare(0, 11, L"the family ") != 0 || quoted != L"0.0.0") {
            outside.push_back(quoted);
        }
        open = close;
        if (close == std::wstring::npos) {
            break;
        }
    }
    for (size_t begin = 0; begin <= strings[3].size();) {
        const size_t end = std::min(strings[3].find(L"\r\n", begin), strings[3].size());
        outside.push_back(OutsidePart(strings[3].substr(begin, end - begin)));
        begin = end + 2;
    }
    for (const std::wstring& text : outside) {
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
    // The command line is zero-terminated: a zero unit ends it. Its characters are those whose
    // class the model knows.
    commandLine = model::InTable(commandLine.substr(0, commandLine.find(L'\0')));
    if (commandLine.empty()) {
        return 0;
    }
    fake::Reset();
    // The argument branch as the run's driver runs it, in its exception funnel; the exception is
    // kept on its way there.
    const CommandLineWords& words = BeginRun(commandLine.c_str());
    CommandLine processor;
    std::optional<Exception> thrown;
    bool success = false;
    const bool cleanRun = RunInExceptionFunnel([&] {
        try {
            success = ProcessCommandLine(words, processor);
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
    CheckErrorsLoggedFirst(expected, fake::Get());
    // The library's message may name a hidden word (a version text): reported as the funnel
    // reports it, it must not show it.
    const ExpectedMasking masking(commandLine);
    CheckNoSecretInClear(commandLine, masking, fake::Get());
    RunEvent::ReportOnce(cleanRun ? 0 : 1);
    CheckEventStrings(commandLine, masking, fake::Get());
    return 0;
}
