#include "tests/app/DisplayedProgram.h"

#include "tests/support/PageHarness.h"
#include "tests/support/Patience.h"

#include <QProcessEnvironment>
#include <QStandardPaths>

#include <sys/stat.h>

DisplayedProgram::DisplayedProgram(const QSize& screen) : m_screen(screen)
{
    m_root.makeFolder(QStringLiteral("Storage Card"));
    m_root.writeFile(QStringLiteral("Program Files/app/app.ini"), "[gps]\nMachine=1\n");
    ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
}

DisplayedProgram::~DisplayedProgram()
{
    if (m_program.state() == QProcess::NotRunning)
        return;
    m_program.terminate();
    m_program.waitForFinished(-1);
}

QString DisplayedProgram::missingTool()
{
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool);
    }
    return QString();
}

QString DisplayedProgram::start()
{
    m_display = std::make_unique<sondrix::test::XDisplay>(m_screen);
    if (m_display->name().isEmpty())
        return m_display->error();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    m_display->addTo(env);
    env.insert(QStringLiteral("SONDRIX_ROOT"), m_root.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.remove(QStringLiteral("SONDRIX_SCREEN"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::ForwardedChannels);
    m_program.start(QStringLiteral(SONDRIX_PROGRAM),
                    {QStringLiteral("--screen"),
                     QStringLiteral("%1x%2").arg(m_screen.width()).arg(m_screen.height())});
    if (!m_program.waitForStarted(sondrix::test::kPatienceMs))
        return m_program.errorString();
    return QString();
}

bool DisplayedProgram::waitFor(const SeenPixel& seen) const
{
    return sondrix::test::PageHarness::waitFor([&] {
               return m_program.state() == QProcess::NotRunning ||
                      m_display->pixel(seen.point) == seen.colour;
           }) &&
           m_program.state() == QProcess::Running;
}

bool DisplayedProgram::tap(const QPoint& point) const
{
    return m_display->tap(point);
}

QColor DisplayedProgram::pixel(const QPoint& point) const
{
    return m_display->pixel(point);
}

QString DisplayedProgram::log() const
{
    return QString::fromUtf8(
        sondrix::test::readFile(m_root.filePath(QStringLiteral("Program Files/app/log.txt"))));
}
