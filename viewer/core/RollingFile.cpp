#include "RollingFile.h"

size_t RollingFile::Write(std::string_view lines) {
    if (const std::optional<uint64_t> fresh = m_files.Follow()) {
        m_size = *fresh;
    }
    size_t done = 0;
    while (done < lines.size()) {
        const std::string_view rest = lines.substr(done);
        if (m_maxSize != 0 && m_size >= m_maxSize && m_files.RollOver()) {
            m_size = 0;
        }
        // The lines up to the one that reaches the limit, at least one line even when the
        // rollover was refused, so that the next line tries again.
        size_t take = rest.size();
        if (m_maxSize != 0) {
            take = 0;
            do {
                const size_t end = rest.find('\n', take);
                take = end == std::string_view::npos ? rest.size() : end + 1;
            } while (take < rest.size() && m_size + take < m_maxSize);
        }
        if (!m_files.Append(rest.substr(0, take))) {
            return done;
        }
        m_size += take;
        done += take;
    }
    return done;
}
