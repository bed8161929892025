#pragma once

// What the run's event reports beyond its outcome, collected where it happens: the request handed
// to the licensing library, in words, and every "ERROR: " line. Serial numbers never enter it:
// the request names none, and the error lines quote masked words as the mask.
#include <string>
#include <vector>

namespace RunSummary {

// Starts a run: no request, no error line.
void BeginRun();

// The request as it is handed to the library; empty when none was. wizardInSilentMode: silent
// mode was asked for, but the request opens the wizard.
void NoteRequest(std::wstring words, bool wizardInSilentMode);
const std::wstring& Request();
bool WizardInSilentMode();

void NoteErrorLine(std::wstring line);
const std::vector<std::wstring>& ErrorLines();

}  // namespace RunSummary
