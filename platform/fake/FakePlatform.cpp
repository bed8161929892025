#include "FakePlatform.h"

#include "Quellmark/StandInJournal.h"

namespace fake {
namespace {

void RecordJournalLine(const std::string& line) { Record(Channel::Licensing, line); }

}  // namespace

Platform& Get() {
    static Platform* platform = [] {
        Quellmark::LicenseManagement::StandIn::SetJournalObserver(RecordJournalLine);
        return new Platform();
    }();
    return *platform;
}

void Reset() { Get() = Platform(); }

}  // namespace fake
