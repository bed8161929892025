#pragma once

#include "platform/CriticalSection.h"

// The log's lock: one operating-system critical section.
class CQmLmCriticalSection {
public:
    CQmLmCriticalSection();
    virtual ~CQmLmCriticalSection();
    CQmLmCriticalSection(const CQmLmCriticalSection&) = delete;
    CQmLmCriticalSection& operator=(const CQmLmCriticalSection&) = delete;

    void Enter();
    void Leave();

private:
    platform::CriticalSectionObject m_section;
};
