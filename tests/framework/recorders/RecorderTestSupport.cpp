/*
 * Runs command line geodesy tools to give the recorder tests independent reference values.
 * geodSolveDistances writes one line per leg, passes them all to a single GeodSolve run through
 * runTool and reads the distances back in the same order. Failures come back as an empty string or
 * list, which callers must check.
 */
#include "tests/framework/recorders/RecorderTestSupport.h"

#include <QProcess>
#include <QStandardPaths>

namespace sondrix::test {

QString runTool(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return QString();
    QProcess process;
    process.start(program, arguments);
    // -1 waits without a time limit.
    if (!process.waitForStarted(-1))
        return QString();
    process.write(input);
    // Closing the input tells the tool that no more lines follow; without it the unlimited wait
    // below could hang.
    process.closeWriteChannel();
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QVector<double> geodSolveDistances(const QVector<Leg>& legs)
{
    QByteArray lines;
    for (const Leg& leg : legs) {
        lines += QByteArray::number(leg.lat1, 'f', 12) + ' ' +
                 QByteArray::number(leg.lon1, 'f', 12) + ' ' +
                 QByteArray::number(leg.lat2, 'f', 12) + ' ' +
                 QByteArray::number(leg.lon2, 'f', 12) + '\n';
    }
    // -i asks for the inverse problem, from two points to a distance. The zero flattening after -e
    // makes the body a sphere.
    const QString out = runTool(QStringLiteral("GeodSolve"),
                                {QStringLiteral("-i"), QStringLiteral("-e"),
                                 QString::number(kNauticalSphere, 'f', 7), QStringLiteral("0"),
                                 QStringLiteral("-p"), QStringLiteral("6")},
                                lines);
    QVector<double> distances;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        // Each line holds two azimuths and then the distance.
        if (fields.size() < 3)
            return {};
        distances << fields.at(2).toDouble();
    }
    // All or nothing, so an index into the result matches the same leg.
    return distances.size() == legs.size() ? distances : QVector<double>();
}

} // namespace sondrix::test
