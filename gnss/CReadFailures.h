#pragma once

#include "curvale_export.h"

// Counts the reader's failed reads in a row. Only a checked frame shows that the port works: a
// read that succeeds with nothing neither counts as failed nor starts the count again, so a port
// that fails between empty answers is still reported.
class CURVALE_EXPORT CReadFailures
{
public:
    static constexpr int kReportAfter = 10; // the 11th failed read in a row is reported

    // One read: ok when it succeeded, checkedFrame when a frame of it passed its check. True when
    // the receiver is to be reported as sending no data; the count then starts again.
    bool OnRead(bool ok, bool checkedFrame);
    int Count() const { return m_nFailed; }

private:
    int m_nFailed = 0;
};
