/*
 * Shared helpers for the track tests: a temporary device root, a point builder, a runner for
 * outside tools, a folder hash and a skip macro. A test holds a HarnexRoot for as long as it
 * touches device paths, since the environment variable is unset again with it. Tests that compare
 * with an outside tool look it up with the macro and pass the path to runTool.
 */
#pragma once

#include "tests/support/TempDeviceRoot.h"
#include "tracks/TckPtList.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace sondrix::test {

// A fresh device root, also put into the environment for the helper programs a test starts.
class HarnexRoot
{
public:
    HarnexRoot() { qputenv("SONDRIX_ROOT", m_root.path().toUtf8()); }
    ~HarnexRoot() { qunsetenv("SONDRIX_ROOT"); }
    HarnexRoot(const HarnexRoot&) = delete;
    HarnexRoot& operator=(const HarnexRoot&) = delete;

    const TempDeviceRoot& root() const { return m_root; }
    QString path() const { return m_root.path(); }

private:
    TempDeviceRoot m_root;
};

inline TckPt makePoint(double lat, double lon, int32_t time = 0, double ele = 0.0,
                       double speed = 0.0, float course = 0.0f)
{
    TckPt p;
    p.dLat = lat;
    p.dLon = lon;
    p.lTime = time;
    p.dEle = ele;
    p.dSpeed = speed;
    p.fCourse = course;
    return p;
}

struct ToolResult
{
    // Stays false, with exitCode at -1, when the program could not be started.
    bool ran = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline ToolResult runTool(const QString& program, const QStringList& args,
                          const QByteArray& input = QByteArray())
{
    ToolResult result;
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(-1))
        return result;
    if (!input.isEmpty())
        process.write(input);
    // Closing the input gives the tool its end of file; one that reads until then would otherwise
    // never end, and the wait below has no time limit.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    result.ran = true;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// SHA-256 of every file below a folder, by relative path.
inline QMap<QString, QByteArray> hashTree(const QString& folder)
{
    QMap<QString, QByteArray> hashes;
    QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : files)
        hashes.insert(name, QCryptographicHash::hash(readFile(dir.filePath(name)),
                                                     QCryptographicHash::Sha256));
    return hashes;
}

} // namespace sondrix::test

// Declares the variable and may return from the enclosing function, so it belongs directly in a
// test body; name must be a string literal because it is joined to others.
#define SONDRIX_FIND_TOOL(var, name)                                                               \
    const QString var = QStandardPaths::findExecutable(QStringLiteral(name));                      \
    if (var.isEmpty())                                                                             \
    GTEST_SKIP() << name " is not installed"
