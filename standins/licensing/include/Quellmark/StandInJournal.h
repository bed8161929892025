#pragma once

#include <string>

namespace Quellmark::LicenseManagement::StandIn {

// Receives every journal line (UTF-8, no line end) as well as the journal file; lets host tests
// see the library calls in order with everything else the program does.
using JournalObserver = void (*)(const std::string& line);
void SetJournalObserver(JournalObserver observer);

}  // namespace Quellmark::LicenseManagement::StandIn
