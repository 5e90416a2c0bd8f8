/*
 * Enters a critical section on construction and leaves it on destruction; the flag makes a
 * repeated Lock or Unlock do nothing, as does a null section.
 */
#include "gnss/CBaseCriticalSection.h"

CBaseCriticalSection::CBaseCriticalSection(CriticalSection* section) : m_pSection(section)
{
    Lock();
}

CBaseCriticalSection::~CBaseCriticalSection()
{
    Unlock();
    m_pSection = nullptr;
}

void CBaseCriticalSection::Lock()
{
    if (m_pSection && !m_bLocked) {
        m_pSection->lock();
        m_bLocked = true;
    }
}

void CBaseCriticalSection::Unlock()
{
    if (m_pSection && m_bLocked) {
        m_pSection->unlock();
        m_bLocked = false;
    }
}
