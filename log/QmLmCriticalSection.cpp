#include "QmLmCriticalSection.h"

CQmLmCriticalSection::CQmLmCriticalSection() { platform::InitializeCriticalSection(&m_section); }

CQmLmCriticalSection::~CQmLmCriticalSection() { platform::DeleteCriticalSection(&m_section); }

void CQmLmCriticalSection::Enter() { platform::EnterCriticalSection(&m_section); }

void CQmLmCriticalSection::Leave() { platform::LeaveCriticalSection(&m_section); }
