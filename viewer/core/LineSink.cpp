#include "LineSink.h"

#include "OutputFile.h"
#include "RollingFile.h"
#include "ViewerOutput.h"

namespace {

class StandardOutput : public LineSink {
public:
    void Write(std::string_view lines) override {
        WriteAll(m_output, lines.data(), static_cast<DWORD>(lines.size()));
    }

private:
    const HANDLE m_output = GetStdHandle(STD_OUTPUT_HANDLE);
};

class FileOutput : public LineSink {
public:
    FileOutput(std::unique_ptr<OutputFile> file, uint64_t maxSize)
        : m_file(std::move(file)), m_rolling(*m_file, maxSize, m_file->Size()) {}
    void Write(std::string_view lines) override { m_rolling.Write(lines); }

private:
    std::unique_ptr<OutputFile> m_file;
    RollingFile m_rolling;
};

}  // namespace

std::unique_ptr<LineSink> OpenLineSink(const ListenOptions& options, std::wstring& problem) {
    if (options.output.empty()) {
        return std::make_unique<StandardOutput>();
    }
    std::unique_ptr<OutputFile> file = OutputFile::Open(options.output, problem);
    if (file == nullptr) {
        return nullptr;
    }
    return std::make_unique<FileOutput>(std::move(file), options.maxSize);
}
