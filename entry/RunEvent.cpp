#include "RunEvent.h"

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "commandline/CommandLineWords.h"
#include "log/QmLmCommonHelpers.h"
#include "log/RunSummary.h"
#include "log/SecretScrubber.h"
#include "platform/EventLog.h"
#include "platform/Process.h"
#include "platform/WorkerThread.h"

namespace {

const wchar_t kNone[] = L"none";

// Module state: the last-chance handler reports from it too.
const CommandLineWords* runWords = nullptr;
std::uint32_t chosenMessageId = RunEvent::kCompleted;
std::wstring chosenOutcome;
// The last-chance handler may report from another thread while the run is reporting.
std::atomic<bool> reported{false};
// Started with the run, so that the event costs the run's end no thread start-up.
platform::WorkerThread worker = nullptr;

std::uint16_t EventTypeOf(std::uint32_t messageId) {
    switch (messageId >> 30) {
        case 3:
            return platform::kEventLogErrorType;
        case 2:
            return platform::kEventLogWarningType;
        default:
            return platform::kEventLogInformationType;
    }
}

std::wstring OrNone(std::wstring text) { return text.empty() ? std::wstring(kNone) : text; }

// Every insertion string passes through here, and only here: the one place where a string is cut
// to fit the event log.
std::wstring PrepareInsertionString(std::wstring text) {
    if (text.size() <= RunEvent::kMaxStringUnits) {
        return text;
    }
    const std::wstring mark = RunEvent::kCutMark;
    size_t keep = RunEvent::kMaxStringUnits - mark.size();
    // Never leave half of a surrogate pair, nor a CR without its LF, before the mark.
    const wchar_t last = text[keep - 1];
    if ((last >= 0xD800 && last <= 0xDBFF) || (last == L'\r' && text[keep] == L'\n')) {
        --keep;
    }
    text.resize(keep);
    return text + mark;
}

std::vector<std::wstring> InsertionStrings(int exitCode) {
    std::wstring errors;
    for (const std::wstring& line : RunSummary::ErrorLines()) {
        errors += (errors.empty() ? L"" : L"\r\n") + line;
    }
    // The command line shows its words as every other output does; the outcome, the request and
    // the error lines were made with what came from outside scrubbed, and the path is scrubbed
    // here; the two numbers are the program's own.
    std::vector<std::wstring> strings = {
        OrNone(chosenOutcome),
        OrNone(runWords != nullptr ? runWords->ShownText() : std::wstring()),
        OrNone(RunSummary::Request()),
        OrNone(std::move(errors)),
        std::to_wstring(exitCode),
        std::to_wstring(platform::CurrentProcessId()),
        OrNone(SecretScrubber::Scrub(CQmLmCommonHelpers::LogFilePath())),
    };
    for (std::wstring& text : strings) {
        text = PrepareInsertionString(std::move(text));
    }
    return strings;
}

}  // namespace

namespace RunEvent {

void BeginRun(const CommandLineWords& words) {
    runWords = &words;
    chosenMessageId = kCompleted;
    chosenOutcome.clear();
    reported = false;
    RunSummary::BeginRun(kMaxStringUnits);
    worker = platform::StartWorkerThread();
}

void Choose(std::uint32_t messageId, std::wstring outcome) {
    chosenMessageId = messageId;
    chosenOutcome = std::move(outcome);
}

std::uint32_t Chosen() { return chosenMessageId; }

void ReportOnce(int exitCode) noexcept {
    if (reported.exchange(true)) {
        return;
    }
    try {
        // The worker owns what it reports: a call that hangs keeps it past the run's end.
        auto strings =
            std::make_shared<const std::vector<std::wstring>>(InsertionStrings(exitCode));
        const std::uint32_t messageId = chosenMessageId;
        platform::RunOnWorkerThread(
            std::exchange(worker, nullptr),
            [strings, messageId] {
                const platform::EventSourceHandle source =
                    platform::RegisterLocalEventSource(kSourceName);
                if (source == nullptr) {
                    return;
                }
                platform::ReportEventStrings(source, EventTypeOf(messageId), messageId, *strings);
                platform::DeregisterEventSource(source);
            },
            kReportTimeoutMilliseconds);
    } catch (...) {
        // Like a log record, the event is dropped without a word: it must not change the run.
    }
}

}  // namespace RunEvent
