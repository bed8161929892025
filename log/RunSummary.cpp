#include "log/RunSummary.h"

#include <utility>

namespace {

// Module state, as the log's: one run per process, and the last-chance handler reads it too.
std::wstring request;
std::vector<std::wstring> errorLines;
bool wizardInSilentRun = false;

}  // namespace

namespace RunSummary {

void BeginRun() {
    request.clear();
    errorLines.clear();
    wizardInSilentRun = false;
}

void NoteRequest(std::wstring words, bool wizardInSilentMode) {
    request = std::move(words);
    wizardInSilentRun = wizardInSilentMode;
}

const std::wstring& Request() { return request; }

bool WizardInSilentMode() { return wizardInSilentRun; }

void NoteErrorLine(std::wstring line) { errorLines.push_back(std::move(line)); }

const std::vector<std::wstring>& ErrorLines() { return errorLines; }

}  // namespace RunSummary
