#include "OutputFile.h"

#include "ViewerOutput.h"

namespace {

HANDLE OpenForAppending(const std::wstring& path) {
    return CreateFileW(path.c_str(), FILE_APPEND_DATA,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::Open(const std::wstring& path, std::wstring& problem) {
    const HANDLE file = OpenForAppending(path);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        problem = L"cannot open " + path + L": " + SystemMessage(error) + L" (error " +
                  std::to_wstring(error) + L")";
        return nullptr;
    }
    return std::unique_ptr<OutputFile>(new OutputFile(path, file));
}

OutputFile::~OutputFile() { CloseHandle(m_file); }

uint64_t OutputFile::Size() const {
    LARGE_INTEGER size = {};
    return GetFileSizeEx(m_file, &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
}

void OutputFile::Append(std::string_view bytes) {
    WriteAll(m_file, bytes.data(), static_cast<DWORD>(bytes.size()));
}

bool OutputFile::RollOver() {
    const std::wstring older = m_path + L".1";
    // Our own handle allows the rename; a reader's handle without delete sharing refuses it.
    if (!MoveFileExW(m_path.c_str(), older.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return false;
    }
    const HANDLE fresh = OpenForAppending(m_path);
    if (fresh == INVALID_HANDLE_VALUE) {
        // Back again, so that the lines go on into FILE rather than nowhere.
        MoveFileExW(older.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING);
        return false;
    }
    CloseHandle(m_file);
    m_file = fresh;
    return true;
}
