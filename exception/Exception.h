#pragma once

#include <string>

// The system's general exception: every failure that is to reach the entry function's funnel
// travels as one. Deliberately not a std::exception, so the funnel can tell the two apart.
class Exception {
public:
    explicit Exception(std::wstring message) : m_message(std::move(message)) {}

    const std::wstring& Message() const noexcept { return m_message; }

private:
    std::wstring m_message;
};
