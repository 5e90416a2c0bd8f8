#include "framework/core/BaroStoreNotice.h"

#include "barometer/Barometer.h"
#include "framework/core/CPMainFrame.h"

#include <QMetaObject>
#include <QtDebug>

namespace {

constexpr int kStored = 0;
constexpr int kSetAside = 1;

// The state last shown; GUI thread only.
int g_shown = kStored;

} // namespace

void BaroStoreNotice::Install()
{
    g_shown = kStored;
    Barometer_RegisterStoreFunc(&BaroStoreNotice::OnStoreState);
}

void BaroStoreNotice::Uninstall()
{
    Barometer_RegisterStoreFunc(nullptr);
}

// On the sampler's thread, under its lock: only handed on.
void BaroStoreNotice::OnStoreState(int state)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [state] { Show(state); }, Qt::QueuedConnection);
}

void BaroStoreNotice::Show(int state)
{
    const int before = g_shown;
    g_shown = state;
    const QString text = Text(state, before);
    if (text.isEmpty() || !g_MainFrm)
        return;
    qWarning().noquote() << text;
    // A change while the notice before it still shows takes its place at once.
    const QString earlier = Text(before, kStored);
    if (earlier.isEmpty() || !g_MainFrm->ReplaceNotice(earlier, text, kNoticeMs))
        g_MainFrm->ShowNotice(text, kNoticeMs);
}

QString BaroStoreNotice::Text(int state, int before)
{
    switch (state) {
    case 2:
        return tr("The barometer record is in use by another program: samples are not stored "
                  "until it is free.");
    case 3:
        return tr("The barometer record could not be opened: samples are not stored.");
    case 4:
        return tr("The device memory is full: barometer samples are not stored. Storing goes on "
                  "once there is room.");
    case 5:
        return tr("The barometer record can only be read: samples are not stored.");
    default:
        break;
    }
    // Stored again after a fault; a record set aside at start is told by the altimeter page.
    const bool fault = before != kStored && before != kSetAside;
    return state == kStored && fault ? tr("Barometer samples are stored again.") : QString();
}
