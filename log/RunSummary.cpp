#include "RunSummary.h"

#include <utility>

namespace {

// Module state, as the log's: one run per process, and the last-chance handler reads it too.
std::wstring request;
std::vector<std::wstring> errorLines;
std::size_t errorUnits = 0;  // of the lines kept, joined
std::size_t keptErrorUnits = 0;
bool wizardInSilentRun = false;

}  // namespace

namespace RunSummary {

void BeginRun(std::size_t keptUnits) {
    request.clear();
    errorLines.clear();
    errorUnits = 0;
    keptErrorUnits = keptUnits;
    wizardInSilentRun = false;
}

void NoteRequest(std::wstring words, bool wizardInSilentMode) {
    request = std::move(words);
    wizardInSilentRun = wizardInSilentMode;
}

const std::wstring& Request() { return request; }

bool WizardInSilentMode() { return wizardInSilentRun; }

void NoteErrorLine(std::wstring line) {
    if (errorUnits > keptErrorUnits) {
        return;
    }
    errorUnits += (errorLines.empty() ? 0 : 2) + line.size();
    errorLines.push_back(std::move(line));
}

const std::vector<std::wstring>& ErrorLines() { return errorLines; }

}  // namespace RunSummary
