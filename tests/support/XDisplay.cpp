#include "tests/support/XDisplay.h"

#include "tests/support/Patience.h"

#include <QRegularExpression>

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

} // namespace

XDisplay::XDisplay(const QSize& screen)
{
    // The server picks a free number and writes it to the descriptor once it accepts clients.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted(kPatienceMs)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return;
    }
    const QString number = firstLine(m_server);
    bool isNumber = false;
    number.toInt(&isNumber);
    if (!isNumber) {
        m_error = QStringLiteral("Xvfb named no display: ") +
                  QString::fromUtf8(m_server.readAllStandardError());
        return;
    }
    m_name = QLatin1Char(':') + number;
}

XDisplay::~XDisplay()
{
    end(m_server);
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
