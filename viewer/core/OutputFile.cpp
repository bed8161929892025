#include "OutputFile.h"

#include "ViewerOutput.h"

std::unique_ptr<OutputFile> OutputFile::Open(const std::wstring& path, std::wstring& problem) {
    std::uint32_t error = 0;
    const sys::Handle file = sys::OpenFileToAppend(path, error);
    if (file == nullptr) {
        problem = L"cannot open " + path + L": " + SystemMessage(error) + L" (error " +
                  std::to_wstring(error) + L")";
        return nullptr;
    }
    std::unique_ptr<OutputFile> output(new OutputFile(path));
    output->Use(file);
    return output;
}

namespace {

// FILE's directory, as a path that opens it: "C:\Logs\" for "C:\Logs\out.log".
std::wstring DirectoryOf(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? L"." : path.substr(0, separator + 1);
}

}  // namespace

// The watch begins before FILE is opened, so that nothing done to FILE after the open is missed.
OutputFile::OutputFile(const std::wstring& path) : m_path(path), m_directory(DirectoryOf(path)) {
    Rewatch();
}

OutputFile::~OutputFile() {
    if (m_file != nullptr) {
        sys::Close(m_file);
    }
    if (m_watch != nullptr) {
        sys::StopWatching(m_watch);
    }
}

void OutputFile::Rewatch() {
    if (m_watch != nullptr) {
        sys::StopWatching(m_watch);
    }
    m_watch = sys::WatchNames(m_directory);
}

void OutputFile::Use(sys::Handle file) {
    if (m_file != nullptr) {
        sys::Close(m_file);
    }
    m_file = file;
    sys::FileIdentity identity;
    m_identity = file != nullptr && sys::IdentifyFile(file, identity)
                     ? std::optional<sys::FileIdentity>(identity)
                     : std::nullopt;
}

uint64_t OutputFile::Size() const {
    uint64_t size = 0;
    return m_file != nullptr && sys::FileSize(m_file, size) ? size : 0;
}

bool OutputFile::Append(std::string_view bytes) {
    if (m_file == nullptr) {
        return false;
    }
    const auto length = static_cast<std::uint32_t>(bytes.size());
    std::uint32_t written = 0;
    if (sys::WriteSome(m_file, bytes.data(), length, written) && written == length) {
        return true;
    }
    // A full disk may have taken part of the write: cut back to where it began.
    uint64_t size = 0;
    if (written != 0 && sys::FileSize(m_file, size) && size >= written) {
        sys::Truncate(m_file, size - written);
    }
    return false;
}

bool OutputFile::RollOver() {
    if (m_file == nullptr) {
        return false;
    }
    const std::wstring older = m_path + L".1";
    // Our own handle allows the rename; a reader's handle without delete sharing refuses it.
    if (!sys::MoveReplacing(m_path, older)) {
        return false;
    }
    std::uint32_t error = 0;
    const sys::Handle fresh = sys::OpenFileToAppend(m_path, error);
    if (fresh == nullptr) {
        // Back again, so that the lines go on into FILE rather than nowhere.
        sys::MoveReplacing(older, m_path);
        return false;
    }
    Use(fresh);
    return true;
}

bool OutputFile::StillNamed() const {
    const sys::Handle named = sys::OpenFileToIdentify(m_path);
    if (named == nullptr) {
        return false;
    }
    sys::FileIdentity identity;
    const bool same = sys::IdentifyFile(named, identity) && identity == *m_identity;
    sys::Close(named);
    return same;
}

std::optional<uint64_t> OutputFile::Follow() {
    // A file whose identity cannot be told is taken to stay FILE.
    if (m_file != nullptr && !m_identity) {
        return std::nullopt;
    }
    if (m_file != nullptr) {
        // Nothing renamed, made or removed in the directory: FILE is still ours if it still
        // names a file at all (a delete that waits for our handle to close changes no name yet).
        // Without a watch, every write looks at the identity.
        const bool changed = m_watch == nullptr || sys::NamesChanged(m_watch);
        if (!changed && sys::NamesAFile(m_path)) {
            return std::nullopt;
        }
        if (changed) {
            Rewatch();
        }
        if (StillNamed()) {
            return std::nullopt;
        }
    } else {
        Rewatch();
    }
    // Ours closed first: a file whose delete is pending keeps its name until its last handle
    // closes.
    Use(nullptr);
    std::uint32_t error = 0;
    Use(sys::OpenFileToAppend(m_path, error));
    return Size();
}
