#pragma once

#include <QCoreApplication>
#include <QThread>

// The map layers take no lock: every change comes from the GUI thread (the track store delivers
// its loaded tracks there), which debug builds check.
inline void assertGuiThread()
{
    Q_ASSERT(!QCoreApplication::instance() ||
             QThread::currentThread() == QCoreApplication::instance()->thread());
}
