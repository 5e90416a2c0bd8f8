#include "tests/support/XDisplay.h"

#include "tests/support/Patience.h"

#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sondrix::test {
namespace {

// The first line a helper prints once it is ready (it names what it made); empty when it ends
// first or says nothing within the patience.
QString firstLine(QProcess& process)
{
    QByteArray said;
    while (!said.contains('\n')) {
        if (!process.waitForReadyRead(kPatienceMs))
            return QString();
        said += process.readAllStandardOutput();
    }
    return QString::fromUtf8(said.left(said.indexOf('\n'))).trimmed();
}

void end(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(kPatienceMs)) {
        process.kill();
        process.waitForFinished();
    }
}

// Runs a helper on the display to its end; its output, or a null array when it failed.
QByteArray run(const QString& display, const QString& program, const QStringList& arguments)
{
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    helper.setProcessEnvironment(env);
    helper.start(program, arguments);
    if (!helper.waitForFinished(-1) || helper.exitStatus() != QProcess::NormalExit ||
        helper.exitCode() != 0)
        return QByteArray();
    const QByteArray output = helper.readAllStandardOutput();
    return output.isNull() ? QByteArray("") : output;
}

// Numbers the tests take for themselves, far above those that servers picking the first free one
// (-displayfd alone) take.
constexpr int kFirstNumber = 100;
constexpr int kNumbers = 900;

// Reserves a display number among the tests of this machine: an exclusive lock, held until our
// server on it has ended, so that no test's server takes a number whose last server is still
// ending (its clients could reach the old one and be dropped). -1 when another test holds it.
int reserve(int number)
{
    const QByteArray path =
        QFile::encodeName(QStringLiteral("/tmp/sondrix-xdisplay-%1.lock").arg(number));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

XDisplay::XDisplay(const QSize& screen) : m_screen(screen)
{
    const int first = kFirstNumber + int(::getpid() % kNumbers);
    for (int i = 0; i < kNumbers && m_name.isEmpty(); ++i) {
        const int number = kFirstNumber + (first - kFirstNumber + i) % kNumbers;
        // Numbers an outside server holds are passed over by their lock file.
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            continue;
        m_reservation = reserve(number);
        if (m_reservation < 0)
            continue;
        if (startOn(number))
            return;
        if (m_server.error() == QProcess::FailedToStart)
            break;
        end(m_server);
        ::close(m_reservation);
        m_reservation = -1;
    }
    if (m_error.isEmpty())
        m_error = QStringLiteral("no display number was free");
}

bool XDisplay::startOn(int number)
{
    // The server writes the number to the descriptor once it accepts clients.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral(":%1").arg(number), QStringLiteral("-displayfd"),
                    QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(m_screen.width()).arg(m_screen.height()),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted(kPatienceMs)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return false;
    }
    const QString named = firstLine(m_server);
    if (named != QString::number(number)) {
        m_error = QStringLiteral("Xvfb named no display: ") +
                  QString::fromUtf8(m_server.readAllStandardError());
        return false;
    }
    m_error.clear();
    m_name = QLatin1Char(':') + named;
    return true;
}

XDisplay::~XDisplay()
{
    end(m_server);
    if (m_reservation >= 0)
        ::close(m_reservation);
}

void XDisplay::addTo(QProcessEnvironment& environment) const
{
    environment.insert(QStringLiteral("DISPLAY"), m_name);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!sanitizer.isEmpty())
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           sanitizer + QStringLiteral(":suppressions=" SONDRIX_SOURCE_DIR_LITERAL
                                                      "/tests/support/xcb-asan.supp"));
}

bool XDisplay::tap(const QPoint& point) const
{
    return !run(m_name, QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(point.x()),
                 QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")})
                .isNull();
}

QColor XDisplay::pixel(const QPoint& point) const
{
    // "0,0: (r,g,b)  #RRGGBB  srgb(r,g,b)"
    const QByteArray text =
        run(m_name, QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
             QStringLiteral("1x1+%1+%2").arg(point.x()).arg(point.y()), QStringLiteral("-depth"),
             QStringLiteral("8"), QStringLiteral("txt:-")});
    const QRegularExpressionMatch hex =
        QRegularExpression(QStringLiteral("#([0-9A-Fa-f]{6})")).match(QString::fromUtf8(text));
    return hex.hasMatch() ? QColor(QLatin1Char('#') + hex.captured(1)) : QColor();
}

SessionBus::SessionBus()
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    if (m_daemon.waitForStarted(kPatienceMs))
        m_address = firstLine(m_daemon);
}

SessionBus::~SessionBus()
{
    end(m_daemon);
}

} // namespace sondrix::test
