#include "LineSink.h"

#include "OutputFile.h"
#include "RollingFile.h"
#include "SysFiles.h"
#include "ViewerOutput.h"

namespace {

class StandardOutput : public LineSink {
public:
    size_t Write(std::string_view lines) override { return WriteAll(m_output, lines); }

private:
    const sys::Handle m_output = sys::StandardOutput();
};

class FileOutput : public LineSink {
public:
    FileOutput(std::unique_ptr<OutputFile> file, uint64_t maxSize)
        : m_file(std::move(file)), m_rolling(*m_file, maxSize, m_file->Size()) {}
    size_t Write(std::string_view lines) override { return m_rolling.Write(lines); }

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
