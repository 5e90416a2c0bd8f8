#pragma once

#include "curvale_export.h"

#include <mutex>

// The handheld's critical section: re-entrant for the thread that holds it.
using CriticalSection = std::recursive_mutex;

// Scoped lock over a critical section it does not own; enters it on construction.
class CURVALE_EXPORT CBaseCriticalSection
{
public:
    explicit CBaseCriticalSection(CriticalSection* section);
    ~CBaseCriticalSection();
    CBaseCriticalSection(const CBaseCriticalSection&) = delete;
    CBaseCriticalSection& operator=(const CBaseCriticalSection&) = delete;

    void Lock();
    void Unlock();

private:
    CriticalSection* m_pSection = nullptr;
    bool m_bLocked = false;
};
