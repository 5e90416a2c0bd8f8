#pragma once

#include "kelvane_export.h"

#include <QSet>
#include <QString>

// Tells the user that a settings file could not be saved. The step that saved often leaves its
// page at once, so the text goes into a frame notice, which follows page switches; it shows at
// once, before a notice that shows already, and failures that come while it shows join it. A
// file saved again and again by a timer is said once until one of its saves succeeds; a user's
// step that saves is told every time.
class KELVANE_EXPORT SaveFailureNotice
{
public:
    enum class Origin
    {
        UserStep,
        Repeated,
    };

    static constexpr int kNoticeMs = 5000;

    // After a save of file: says text (already in the session's language) when the save failed,
    // unless it was repeated and the file's last save failed too.
    void saved(const QString& file, bool ok, Origin origin, const QString& text);
    // A failure of file said some other way (a start notice), so that repeats stay quiet.
    void markFailing(const QString& file) { m_failing.insert(file); }

private:
    void say(const QString& text);

    QSet<QString> m_failing;
    QString m_shown; // the text last given to the frame
};
