// Which DLLs the real QMLicenseCmd.exe loads: it runs as a debuggee, and every DLL it loads, at
// start-up or later, arrives as a LOAD_DLL_DEBUG_EVENT with the path it was loaded by.
// The argument branch must not load the shell; the no-argument branch loads it from the system
// directory, never a shell32.dll beside the program or in its current directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <iterator>
#include <string>
#include <vector>

#include "tests/win32support/WinTestSupport.h"

namespace {

using wintest::RegistryView;

struct ModuleRun {
    DWORD exitCode = 0;
    std::vector<std::wstring> modules;  // the path of every DLL loaded, lower-cased
};

std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

std::wstring FileName(const std::wstring& path) {
    return path.substr(path.find_last_of(L"\\/") + 1);
}

// The name the loader gave the DLL: lpImageName points, in the debuggee, to a pointer to it. The
// file handle would not do: Wine maps its own file for a system DLL whatever path was asked for.
std::wstring ImageName(HANDLE process, const LOAD_DLL_DEBUG_INFO& info) {
    void* name = nullptr;
    if (info.lpImageName == nullptr || !info.fUnicode ||
        !ReadProcessMemory(process, info.lpImageName, &name, sizeof(name), nullptr) ||
        name == nullptr) {
        return std::wstring();
    }
    std::wstring path;
    const auto* unit = static_cast<const wchar_t*>(name);
    for (wchar_t c; ReadProcessMemory(process, unit, &c, sizeof(c), nullptr) && c != L'\0';
         ++unit) {
        path += c;
    }
    return Lower(path);
}

// A 32-bit debuggee under WoW64 reports its loader breakpoint as STATUS_WX86_BREAKPOINT.
bool IsBreakpoint(DWORD code) { return code == EXCEPTION_BREAKPOINT || code == 0x4000001F; }

// Runs program with the text after its name, in the given current directory, as a debuggee.
ModuleRun RunWatchingModules(const std::wstring& program, const std::wstring& text,
                             const std::wstring& currentDirectory) {
    std::wstring commandLine = L"\"" + program + L"\" " + text;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    ModuleRun run;
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        DEBUG_ONLY_THIS_PROCESS, nullptr, currentDirectory.c_str(), &startup,
                        &process)) {
        ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
        return run;
    }
    bool initialBreakpointSeen = false;
    for (bool exited = false; !exited;) {
        DEBUG_EVENT event = {};
        if (!WaitForDebugEvent(&event, 30000)) {
            ADD_FAILURE() << "no debug event for 30 s: " << GetLastError();
            TerminateProcess(process.hProcess, 99);
            break;
        }
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
            case CREATE_PROCESS_DEBUG_EVENT:
                CloseHandle(event.u.CreateProcessInfo.hFile);
                break;
            case LOAD_DLL_DEBUG_EVENT:
                run.modules.push_back(ImageName(process.hProcess, event.u.LoadDll));
                CloseHandle(event.u.LoadDll.hFile);
                break;
            case EXCEPTION_DEBUG_EVENT:
                if (initialBreakpointSeen ||
                    !IsBreakpoint(event.u.Exception.ExceptionRecord.ExceptionCode)) {
                    status = DBG_EXCEPTION_NOT_HANDLED;
                }
                initialBreakpointSeen = true;
                break;
            case EXIT_PROCESS_DEBUG_EVENT:
                run.exitCode = event.u.ExitProcess.dwExitCode;
                exited = true;
                break;
            default:
                break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    }
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

std::vector<std::wstring> Named(const std::vector<std::wstring>& modules,
                                const std::wstring& name) {
    std::vector<std::wstring> named;
    std::copy_if(modules.begin(), modules.end(), std::back_inserter(named),
                 [&name](const std::wstring& path) { return FileName(path) == name; });
    return named;
}

std::string Listed(const std::vector<std::wstring>& modules) {
    std::wstring list;
    for (const std::wstring& path : modules) {
        list += path + L"\n";
    }
    return wintest::ToUtf8(list);
}

class ProgramModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", m_temp.Path());
    }

    const wintest::ScopedLicenceManagerKey m_key;
    wintest::TempDirectory m_temp;
    const std::wstring m_program = wintest::BuildDirectory() + L"\\QMLicenseCmd.exe";
};

TEST_F(ProgramModulesTest, ArgumentBranchLoadsNoShell) {
    const ModuleRun run =
        RunWatchingModules(m_program, L"/family F /serialnumber X /s", m_temp.Path());
    EXPECT_EQ(run.exitCode, 0u);
    // The apartment entered before wWinMain shows that the loads were seen at all.
    EXPECT_EQ(Named(run.modules, L"ole32.dll").size(), 1u) << Listed(run.modules);
    EXPECT_EQ(Named(run.modules, L"shell32.dll"), std::vector<std::wstring>{})
        << Listed(run.modules);
    EXPECT_TRUE(wintest::FileExists(m_temp.File(L"Legacy.log"))) << "the run went its full way";
}

TEST_F(ProgramModulesTest, NoArgumentBranchLoadsTheShellFromTheSystemDirectoryOnly) {
    // A copy of the program with a shell32.dll planted beside it, which is also the current
    // directory; "Root" names that directory, where no application lies, so nothing is opened.
    const std::wstring program = m_temp.File(L"QMLicenseCmd.exe");
    ASSERT_TRUE(CopyFileW(m_program.c_str(), program.c_str(), TRUE));
    wchar_t system[MAX_PATH] = {};
    ASSERT_NE(GetSystemDirectoryW(system, MAX_PATH), 0u);
    ASSERT_TRUE(CopyFileW((std::wstring(system) + L"\\shell32.dll").c_str(),
                          m_temp.File(L"shell32.dll").c_str(), TRUE));
    wintest::SetLicenceManagerString(RegistryView::Bit32, L"Root", m_temp.Path());

    const ModuleRun run = RunWatchingModules(program, L"", m_temp.Path());
    EXPECT_EQ(run.exitCode, 0u);
    const std::vector<std::wstring> shells = Named(run.modules, L"shell32.dll");
    ASSERT_EQ(shells.size(), 1u) << Listed(run.modules);
    EXPECT_EQ(shells[0].find(Lower(m_temp.Path()) + L"\\"), std::wstring::npos)
        << wintest::ToUtf8(shells[0]);
}

}  // namespace
