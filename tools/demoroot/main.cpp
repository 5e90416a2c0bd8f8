// sondrix-demoroot <root> <capture.log> [walk seconds]: writes into a device root the receiver
// replay (the capture, then a walk round the capture's last place that goes on where it ends),
// the simulated devices, the demo feature library and project, and app.ini (written last: a root
// with app.ini is complete). The base map is built beside it by sondrix-mapwriter.

#include "platform/FileCommit.h"
#include "tools/demoroot/DemoDevices.h"
#include "tools/demoroot/DemoProject.h"
#include "tools/demoroot/DemoWalk.h"

#include "platform/DevicePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

// The capture's last fix is 2017-01-10 00:10:53 UTC; the walk takes over the next second.
const QDateTime kWalkStart(QDate(2017, 1, 10), QTime(0, 10, 54), Qt::UTC);
constexpr int kDefaultWalkSeconds = 2400;
constexpr double kLoopRadiusMetres = 120.0;
const QString kReplayCePath = QStringLiteral("\\Program Files\\app\\demo-walk.nmea");

int run(const QStringList& args)
{
    QTextStream err(stderr);
    if (args.size() < 3 || args.size() > 4) {
        err << "usage: sondrix-demoroot <root> <capture.log> [walk seconds]\n";
        return 2;
    }
    const QString root = args[1];
    bool ok = true;
    const int seconds = args.size() == 4 ? args[3].toInt(&ok) : kDefaultWalkSeconds;
    if (!ok || seconds < 1) {
        err << "walk seconds must be a positive number\n";
        return 2;
    }
    QFile capture(args[2]);
    if (!capture.open(QIODevice::ReadOnly)) {
        err << "cannot read " << args[2] << "\n";
        return 1;
    }
    const QByteArray replay = demoroot::withCrLf(capture.readAll()) +
                              demoroot::loopWalk(seconds, kLoopRadiusMetres, kWalkStart);
    const QString replayPath = root + QStringLiteral("/Program Files/app/demo-walk.nmea");
    QDir().mkpath(root + QStringLiteral("/Program Files/app"));
    QDir().mkpath(root + QStringLiteral("/Storage Card"));
    QSaveFile out(replayPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(replay) != replay.size() ||
        !platform::commitSaveFile(out)) {
        err << "cannot write " << replayPath << "\n";
        return 1;
    }
    platform::setDeviceRoot(QDir(root).absolutePath());
    if (!demoroot::writeLibraryAndProject()) {
        err << "cannot write the demo library or project under " << root << "\n";
        return 1;
    }
    if (!demoroot::writeDevices(root) ||
        !demoroot::writeAppIni(root, kReplayCePath, demoroot::projectName())) {
        err << "cannot write the devices or app.ini under " << root << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return run(QCoreApplication::arguments());
}
