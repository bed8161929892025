#include "SysObjects.h"

namespace {

class SystemObjects : public NamedObjects {
public:
    HANDLE NewMapping(const std::wstring& name, DWORD size) override {
        SetLastError(ERROR_SUCCESS);
        return CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size,
                                  name.c_str());
    }
    HANDLE NewEvent(const std::wstring& name) override {
        SetLastError(ERROR_SUCCESS);
        return CreateEventW(nullptr, FALSE, FALSE, name.c_str());
    }
    DWORD SessionOfThisProcess() override {
        DWORD session = 0;
        // Unknown counts as not session 0: listening twice costs less than missing the
        // Global\ side.
        return ProcessIdToSessionId(GetCurrentProcessId(), &session) ? session : 1;
    }
};

}  // namespace

NamedObjects& SystemNamedObjects() {
    static SystemObjects objects;
    return objects;
}
