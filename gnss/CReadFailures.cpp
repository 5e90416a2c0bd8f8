/*
 * Counts failed reads and signals when the count passes kReportAfter, then restarts.
 */
#include "gnss/CReadFailures.h"

bool CReadFailures::OnRead(bool ok, bool checkedFrame)
{
    if (checkedFrame) {
        m_nFailed = 0;
        return false;
    }
    if (ok || ++m_nFailed <= kReportAfter)
        return false;
    m_nFailed = 0;
    return true;
}
