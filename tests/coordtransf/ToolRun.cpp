/*
 * Feeds rows of numbers to an external program on its standard input and parses its standard
 * output back into rows. The exchange is one blocking pass: start, write everything, close the
 * input, wait for the end, then read. Any failure gives an empty result, so callers compare row
 * counts before indexing.
 */
#include "tests/coordtransf/ToolRun.h"

#include <QProcess>
#include <QStandardPaths>

namespace toolrun {

bool available(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

Rows run(const QString& program, const QStringList& args, const Rows& input, int columns)
{
    QByteArray text;
    for (const auto& row : input) {
        QStringList fields;
        // 17 significant digits let a double survive the trip through text unchanged.
        for (double v : row)
            fields << QString::number(v, 'g', 17);
        text += fields.join(QLatin1Char(' ')).toUtf8() + '\n';
    }
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(-1))
        return {};
    process.write(text);
    // Closing the input signals end of file, without which a filter program would keep waiting for
    // more lines.
    process.closeWriteChannel();
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return {};
    Rows rows;
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Skips blank lines, such as the one after the final newline, and lines with too few
        // columns.
        if (fields.size() < columns)
            continue;
        std::vector<double> values;
        for (int i = 0; i < columns; ++i) {
            bool ok = false;
            values.push_back(fields[i].toDouble(&ok)); // always the C locale
            if (!ok)
                return {};
        }
        rows.push_back(values);
    }
    // A missing or extra row would pair outputs with the wrong inputs, so a count mismatch is a
    // failure too.
    return rows.size() == input.size() ? rows : Rows{};
}

} // namespace toolrun
