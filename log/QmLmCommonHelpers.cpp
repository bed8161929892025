#include "QmLmCommonHelpers.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>

#include "QmLmCriticalSection.h"
#include "QmLmLogInternals.h"
#include "QmLmLogTurn.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/TempPath.h"

namespace {

// Room for 260 characters and the terminating zero.
constexpr std::uint32_t kTextUnits = 261;
constexpr std::uint32_t kTagBytes = 260;

// Module log state. Defined in this order so that the tag is computed first, then the path, then
// the lock is built; destruction runs in the reverse order.
const std::string currentProcessName = LogInternals::GetCurrentProcessName();
const std::wstring logFilePath = LogInternals::GetLogFilePath();
CQmLmCriticalSection logFileAccess;

// The registry data read as UTF-16 units up to the first zero unit, or all of it when it holds
// none. The data buffer is zero-filled beyond dataSize, so an odd final byte pairs with a zero
// high byte.
bool CopyRegistryText(const std::uint8_t* data, std::uint32_t dataSize, wchar_t* buffer,
                      std::uint32_t bufferSize) {
    const std::uint32_t units = (dataSize + 1) / 2;
    std::uint32_t length = 0;
    while (length < units && (data[2 * length] != 0 || data[2 * length + 1] != 0)) {
        ++length;
    }
    if (length + 1 > bufferSize) {
        return false;
    }
    for (std::uint32_t i = 0; i < length; ++i) {
        buffer[i] = static_cast<wchar_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    buffer[length] = L'\0';
    return true;
}

// One byte per UTF-16 unit, independent of any code page; fails on a unit above 0x00FF.
bool NarrowLatin1(const std::wstring& text, std::string& narrow) {
    if (text.size() > kTagBytes) {
        return false;
    }
    for (const wchar_t unit : text) {
        if (static_cast<std::uint32_t>(unit) > 0xFF) {
            return false;
        }
        narrow += static_cast<char>(unit);
    }
    return true;
}

}  // namespace

namespace LogInternals {

bool ReadFromLocalMachineRegistry(const wchar_t* subKey, const wchar_t* valueName, wchar_t* buffer,
                                  std::uint32_t bufferSize, bool readFrom32BitView) {
    const std::uint32_t access =
        readFrom32BitView ? platform::kKeyRead | platform::kKeyWow64_32Key : platform::kKeyRead;
    platform::RegistryKey key = nullptr;
    if (platform::RegOpenLocalMachineKey(subKey, access, &key) != platform::kErrorSuccess) {
        return false;
    }
    std::uint8_t data[kTextUnits * 2] = {};
    std::uint32_t dataSize = sizeof(data);
    const bool read =
        platform::RegQueryValueBytes(key, valueName, data, &dataSize) == platform::kErrorSuccess &&
        dataSize != 0 && CopyRegistryText(data, dataSize, buffer, bufferSize);
    platform::RegCloseKey(key);
    return read;
}

std::wstring GetLogFilePath() {
    std::wstring directory = CQmLmCommonHelpers::ReadLicensingSubKeyFromRegistry(L"Data");
    if (directory.empty()) {
        wchar_t temp[kTextUnits] = {};
        // A result of the buffer's size or more is the size a longer directory would need: the
        // buffer then holds nothing, and "\Legacy.log" alone would name the drive's root.
        const std::uint32_t length = platform::QueryTempPath(kTextUnits, temp);
        if (length == 0 || length >= kTextUnits) {
            return std::wstring();
        }
        directory = temp;
    }
    return directory + L"\\Legacy.log";
}

std::string GetCurrentProcessName() {
    wchar_t imagePath[kTextUnits];
    std::uint32_t size = kTextUnits;
    if (!platform::QueryCurrentProcessImageName(imagePath, &size)) {
        return std::string();
    }
    const std::wstring path(imagePath, size);
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    bool wow64 = false;
    if (platform::IsCurrentProcessWow64(&wow64) && wow64) {
        name += L" *32";
    }
    std::string tag;
    return NarrowLatin1(name, tag) ? tag : std::string();
}

void WriteRecord(const std::wstring& filePath, const std::string& processName,
                 const std::string& message, bool detailed) {
    if (filePath.empty() || message.empty()) {
        return;
    }
    logFileAccess.Enter();
    try {
        std::string record;
        if (detailed) {
            record += "[p:" + std::to_string(platform::CurrentProcessId()) +
                      ",t:" + std::to_string(platform::CurrentThreadId()) + "]";
            if (!processName.empty()) {
                record += "[" + processName + "]";
            }
            std::tm local = {};
            if (platform::CurrentLocalTime(local)) {
                char formatted[80] = {};
                std::strftime(formatted, sizeof(formatted), "%Y.%m.%d %H:%M:%S", &local);
                record += "[";
                record += formatted;
                record += "] ";
            }
        }
        record += message;
        record += '\n';
        // Best effort: a record that cannot be written is dropped.
        LogInternals::AppendToLog(filePath, record);
    } catch (...) {
        // Logging must never disturb its caller, not even when memory runs out.
    }
    logFileAccess.Leave();
}

}  // namespace LogInternals

namespace CQmLmCommonHelpers {

void LogMessage(std::string message) { LogMessage(std::move(message), true); }

void LogMessage(std::string message, bool detailed) {
    LogInternals::WriteRecord(logFilePath, currentProcessName, message, detailed);
}

void LogException(std::string exceptionMessage) {
    try {
        exceptionMessage.insert(0, "[Exception]");
    } catch (...) {
        return;  // no memory left even for the text: the record is dropped, the caller goes on
    }
    LogMessage(std::move(exceptionMessage));
}

const std::wstring& LogFilePath() { return logFilePath; }

std::wstring ReadLicensingSubKeyFromRegistry(const std::wstring& regSubKey) {
    wchar_t text[kTextUnits] = {};
    if (!LogInternals::ReadFromLocalMachineRegistry(kLicenceManagerKey, regSubKey.c_str(), text,
                                                    kTextUnits, false)) {
        return std::wstring();
    }
    return text;
}

}  // namespace CQmLmCommonHelpers
