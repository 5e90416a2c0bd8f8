#pragma once

#include <QColor>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>

namespace sondrix::test {

// A virtual X display (Xvfb) on a free display number, for what a user meets on a screen and the
// offscreen platform hides; ended with the object. A user's finger and eyes on it: xdotool
// taps, ImageMagick's import reads a pixel.
class XDisplay
{
public:
    explicit XDisplay(const QSize& screen);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // Empty when the server did not start, else ":<number>".
    const QString& name() const { return m_name; }
    // Why the server did not start.
    const QString& error() const { return m_error; }

    // The environment of a program shown on this display through Qt's xcb platform; under
    // AddressSanitizer with the reports of xcb-asan.supp left out.
    void addTo(QProcessEnvironment& environment) const;

    // A tap (press and release of the first button) at the point of the screen.
    bool tap(const QPoint& point) const;
    // The colour the screen shows at the point; invalid when it cannot be read.
    QColor pixel(const QPoint& point) const;

private:
    bool startOn(int number);

    QSize m_screen;
    QProcess m_server;
    QString m_name;
    QString m_error;
    // The lock on the display number, held until our server has ended.
    int m_reservation = -1;
};

// A session bus of its own (dbus-daemon), ended with the object.
class SessionBus
{
public:
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // Empty when the bus did not start.
    const QString& address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

} // namespace sondrix::test
