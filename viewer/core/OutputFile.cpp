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

OutputFile::~OutputFile() {
    if (m_file != nullptr) {
        sys::Close(m_file);
    }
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
    m_size = Size();
}

uint64_t OutputFile::Size() const {
    uint64_t size = 0;
    return m_file != nullptr && sys::FileSize(m_file, size) ? size : 0;
}

bool OutputFile::Append(std::string_view bytes) {
    if (m_file == nullptr) {
        return false;
    }
    std::uint32_t written = 0;
    if (sys::WriteAtEnd(m_file, bytes.data(), static_cast<std::uint32_t>(bytes.size()), written)) {
        m_size += bytes.size();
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

bool OutputFile::StillNamed() {
    // A quick look first, one call where the identity takes three: FILE of the size and
    // creation time ours has is taken to be ours. Only a difference, or no FILE, costs the look
    // at its identity.
    uint64_t namedSize = 0;
    uint64_t created = 0;
    if (sys::LookAtPath(m_path, namedSize, created) && namedSize == m_size &&
        created == m_identity->created) {
        return true;
    }
    const sys::Handle named = sys::OpenFileToIdentify(m_path);
    if (named == nullptr) {
        return false;
    }
    sys::FileIdentity identity;
    const bool same = sys::IdentifyFile(named, identity) && identity == *m_identity;
    sys::Close(named);
    if (same) {
        m_size = Size();  // someone else wrote to it too
    }
    return same;
}

std::optional<uint64_t> OutputFile::Follow() {
    // A file whose identity cannot be told is taken to stay FILE.
    if (m_file != nullptr && (!m_identity || StillNamed())) {
        return std::nullopt;
    }
    // Ours closed first: on Windows a deleted file keeps its name until its last handle closes.
    Use(nullptr);
    std::uint32_t error = 0;
    Use(sys::OpenFileToAppend(m_path, error));
    return Size();
}
