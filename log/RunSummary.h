#pragma once

// What the run's event reports beyond its outcome, collected where it happens: the request handed
// to the licensing library, in words, and the "ERROR: " lines, each made with its outside words
// already shown masked and scrubbed.
#include <cstddef>
#include <string>
#include <vector>

namespace RunSummary {

// Starts a run: no request, no error line. Error lines are kept until, joined with a line end of
// two units between each, they hold more than keptUnits UTF-16 units: all that a report cut at
// keptUnits shows of them, and the sign that it is cut. However many errors a command line makes,
// the summary stays that small.
void BeginRun(std::size_t keptUnits);

// The request as it is handed to the library; empty when none was. wizardInSilentMode: silent
// mode was asked for, but the request opens the wizard.
void NoteRequest(std::wstring words, bool wizardInSilentMode);
const std::wstring& Request();
bool WizardInSilentMode();

void NoteErrorLine(std::wstring line);
// The error lines kept, in order.
const std::vector<std::wstring>& ErrorLines();

}  // namespace RunSummary
