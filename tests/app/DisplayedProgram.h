#pragma once

#include "tests/support/TempDeviceRoot.h"
#include "tests/support/XDisplay.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A point of the screen and the colour a page shows there.
struct SeenPixel
{
    QPoint point;
    QColor colour;
};

// A point of the area where after shows another colour than before, in the middle of a patch of
// its colour so that a pixel's rounding does not matter; invalid colour when there is none.
SeenPixel changedPoint(const QImage& before, const QImage& after, const QRect& area);

// The program `sondrix` on a virtual X display through Qt's xcb platform, at one screen size, on
// a device root of its own with a storage card; a user's finger and eyes on it. The program is
// ended with the object.
class DisplayedProgram
{
public:
    explicit DisplayedProgram(const QSize& screen);
    ~DisplayedProgram();
    DisplayedProgram(const DisplayedProgram&) = delete;
    DisplayedProgram& operator=(const DisplayedProgram&) = delete;

    // The tool a display needs that is not installed; empty when all are.
    static QString missingTool();
    // Writes a file of the program's device root (a path under it), before the start.
    void writeFile(const QString& path, const QByteArray& bytes) const;
    // Starts the display and the program on it; empty when both run, else why not.
    QString start();

    // Waits, while the program runs, until the display shows what was seen there.
    bool waitFor(const SeenPixel& seen) const;
    bool tap(const QPoint& point) const;
    // The colour the display shows at the point.
    QColor pixel(const QPoint& point) const;
    // The program's log so far.
    QString log() const;

private:
    QSize m_screen;
    sondrix::test::TempDeviceRoot m_root;
    QTemporaryDir m_runtime;
    std::unique_ptr<sondrix::test::XDisplay> m_display;
    QProcess m_program;
};
