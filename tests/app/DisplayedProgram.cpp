/*
 * Runs the program as a child process on a virtual X display, so that a test can tap it and read
 * its pixels. The constructor prepares the device root, start() creates the display and then
 * launches the process with an environment that points at both. waitFor(), tap() and pixel() go
 * through that display, so start() must come before them. changedPoint() works on two images and
 * yields the point and colour that waitFor() can then poll for.
 */
#include "tests/app/DisplayedProgram.h"

#include "tests/support/PageHarness.h"
#include "tests/support/Patience.h"

#include <QProcessEnvironment>
#include <QStandardPaths>

#include <sys/stat.h>

namespace DisplayedProgram_cpp {

// Compares the 5x5 patch centred on the point with its middle pixel. The point must lie at least
// two pixels inside the image, since the reads are not bounded here.
bool uniformAround(const QImage& image, const QPoint& point)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (image.pixel(point + QPoint(dx, dy)) != image.pixel(point))
                return false;
        }
    }
    return true;
}

} // namespace DisplayedProgram_cpp

SeenPixel changedPoint(const QImage& before, const QImage& after, const QRect& area)
{
    // The margin of two keeps the 5x5 patch inside the area: a width of 5 leaves one candidate
    // column, a width of 4 none. The area must lie within both images.
    for (int y = area.top() + 2; y <= area.bottom() - 2; ++y) {
        for (int x = area.left() + 2; x <= area.right() - 2; ++x) {
            const QPoint point(x, y);
            if (before.pixel(point) != after.pixel(point) &&
                DisplayedProgram_cpp::uniformAround(after, point) &&
                DisplayedProgram_cpp::uniformAround(before, point))
                return {point, after.pixelColor(point)};
        }
    }
    return {};
}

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
    // The wait has no time limit. The display and the folders are members, so they outlive the
    // process that uses them.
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

void DisplayedProgram::writeFile(const QString& path, const QByteArray& bytes) const
{
    m_root.writeFile(path, bytes);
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
    // Both variables could be inherited from the session that runs the tests; without the first,
    // the size comes from the --screen argument.
    env.remove(QStringLiteral("SONDRIX_SCREEN"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::ForwardedChannels);
    m_program.start(QStringLiteral(SONDRIX_PROGRAM),
                    {QStringLiteral("--screen"),
                     QStringLiteral("%1x%2").arg(m_screen.width()).arg(m_screen.height())});
    // Success means only that the process was launched; whether a page shows yet is for waitFor()
    // to find out.
    if (!m_program.waitForStarted(sondrix::test::kPatienceMs))
        return m_program.errorString();
    return QString();
}

bool DisplayedProgram::waitFor(const SeenPixel& seen) const
{
    // The end of the process also stops the polling, so a crash is reported without using up the
    // whole wait; the second state check then turns that case into false.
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
