#pragma once

#include "kelvane_export.h"

#include <QCoreApplication>
#include <QString>

// Tells, in a notice of the frame, when the barometer record stops taking samples (no room, held
// by another program, read-only, not opened) and when it takes them again: once for each change,
// not for each sample. The sampler reports on its own thread; the notice shows on the GUI thread.
class KELVANE_EXPORT BaroStoreNotice
{
    Q_DECLARE_TR_FUNCTIONS(BaroStoreNotice)

public:
    static constexpr int kNoticeMs = 8000;

    // Registers with the sampler; Uninstall before the frame goes.
    static void Install();
    static void Uninstall();
    // The notice for a state of Barometer_GetDatabaseState after the one told before; empty
    // when there is nothing to tell.
    static QString Text(int state, int before);

private:
    static void OnStoreState(int state);
    static void Show(int state);
};
