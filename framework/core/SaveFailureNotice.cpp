/*
 * Remembers which files are failing to save and turns failures into one frame notice, merging
 * texts while that notice still shows.
 */
#include "framework/core/SaveFailureNotice.h"

#include "framework/core/CPMainFrame.h"

#include <QStringList>
#include <QtDebug>

void SaveFailureNotice::saved(const QString& file, bool ok, Origin origin, const QString& text)
{
    if (ok) {
        m_failing.remove(file);
        return;
    }
    qWarning().noquote() << "save failed: " + file;
    // Must be read before the insert below, which would make each failure look like a repeat.
    const bool saidBefore = m_failing.contains(file);
    m_failing.insert(file);
    if (origin == Origin::Repeated && saidBefore)
        return;
    say(text);
}

void SaveFailureNotice::say(const QString& text)
{
    if (!g_MainFrm)
        return;
    if (!m_shown.isEmpty()) {
        // Compares whole lines, so a text already in the notice is not added twice.
        const bool known = m_shown.split(u'\n').contains(text);
        const QString joined = known ? m_shown : m_shown + u'\n' + text;
        if (g_MainFrm->ReplaceNotice(m_shown, joined, kNoticeMs)) {
            m_shown = joined;
            return;
        }
    }
    m_shown = text;
    g_MainFrm->ShowNoticeAtOnce(text, kNoticeMs);
}
