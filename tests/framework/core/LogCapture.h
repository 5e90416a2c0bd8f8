/*
 * Diverts Qt's messages into one process-wide list while an instance lives, so that a test can
 * search what was logged.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace sondrix::test {

// Collects the log lines written while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        // The earlier handler is not called meanwhile; the destructor puts it back.
        m_previous = qInstallMessageHandler(&LogCapture::collect);
        lines().clear();
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(const QString& text) const
    {
        for (const QString& line : lines())
            if (line.contains(text))
                return true;
        return false;
    }
    QStringList all() const { return lines(); }

private:
    static QStringList& lines()
    {
        // One list for all instances, as the handler has no object: a second capture empties the
        // first one's lines.
        static QStringList collected;
        return collected;
    }
    static void collect(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        lines().append(message);
    }

    QtMessageHandler m_previous = nullptr;
};

} // namespace sondrix::test
