#include "RollingFile.h"

void RollingFile::Write(std::string_view lines) {
    while (!lines.empty()) {
        if (m_maxSize != 0 && m_size >= m_maxSize && m_files.RollOver()) {
            m_size = 0;
        }
        // The lines up to the one that reaches the limit, at least one line even when the
        // rollover was refused, so that the next line tries again.
        size_t take = lines.size();
        if (m_maxSize != 0) {
            take = 0;
            do {
                const size_t end = lines.find('\n', take);
                take = end == std::string_view::npos ? lines.size() : end + 1;
            } while (take < lines.size() && m_size + take < m_maxSize);
        }
        m_files.Append(lines.substr(0, take));
        m_size += take;
        lines.remove_prefix(take);
    }
}
