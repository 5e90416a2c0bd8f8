#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace sondrix::test {

inline bool hasTool(const QString& name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// Runs an independent checker with input on stdin; its stdout, one list of numbers per line.
inline QList<QList<double>> runTool(const QString& program, const QStringList& arguments,
                                    const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    QList<QList<double>> rows;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        QList<double> numbers;
        for (const QByteArray& word : line.simplified().split(' ')) {
            bool ok = false;
            const double value = word.toDouble(&ok); // C locale whatever LC_ALL says
            if (ok)
                numbers.append(value);
        }
        if (!numbers.isEmpty())
            rows.append(numbers);
    }
    return rows;
}

} // namespace sondrix::test
