#include "LineSink.h"

#include "OutputFile.h"
#include "RollingFile.h"
#include "SysFiles.h"
#include "ViewerOutput.h"

namespace {

// Standard output cannot be cut back as the file is: a line that a refused write cut short is
// ended before anything follows it, so that the next line, the count of those not written first,
// stands on a line of its own.
class StandardOutput : public LineSink {
public:
    size_t Write(std::string_view lines) override {
        m_lineEnd.erase(0, WriteAll(m_output, m_lineEnd));
        const size_t written = m_lineEnd.empty() ? WriteAll(m_output, lines) : 0;
        if (written != 0 && written < lines.size() && lines[written - 1] != '\n') {
            m_lineEnd = "\r\n";
        }
        return written;
    }

private:
    const sys::Handle m_output = sys::StandardOutput();
    std::string m_lineEnd;  // what the line cut short still lacks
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
