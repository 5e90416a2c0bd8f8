#pragma once

#include "morvask_export.h"

enum ProGressStatus
{
    PROGRESS_NONE = 0,
    PROGRESS_FINISHED = 2,
    PROGRESS_CANCEL_REQUESTED = 3,
    PROGRESS_CANCELED = 4
};

// Listener of a long operation (library export, shapefile export): it receives the share done
// and asks for a cancel through the status, which the operation reads at its end.
class MORVASK_EXPORT CPProgressEvent
{
public:
    CPProgressEvent() = default;
    CPProgressEvent(const CPProgressEvent&) = default;
    CPProgressEvent& operator=(const CPProgressEvent&) = default;
    virtual ~CPProgressEvent() = default;

    virtual void OnSaveRate(int percent) = 0;
    virtual void OnStatusChange(ProGressStatus status) { m_status = status; }
    virtual ProGressStatus GetProgressStatus() const { return m_status; }

private:
    ProGressStatus m_status = PROGRESS_NONE;
};
