/*
 * Reads and writes control-point pairs as comma-separated lines. Reading forgives single lines but
 * not files: parseText drops what parseLine refuses, while a file that cannot be opened or read,
 * or is too large, gives no list at all. Writing goes through platform::SaveFile and counts only
 * once committed. formatLine and parseLine must keep the same field order.
 */
#include "app/coords/CalibPtFile.h"

#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QtDebug>

#include <cmath>

namespace CalibPtFile {

namespace {

constexpr int kFieldCount = 6;
constexpr int kDecimals = 6;

// A field that is no number reads as 0, as the handheld's files were read; false only for a
// number that is not finite, which no calibration can use.
bool readNumber(const QByteArray& field, double& value)
{
    bool ok = false;
    value = QLocale::c().toDouble(QString::fromLatin1(field.trimmed()), &ok);
    if (!ok)
        value = 0.0;
    return std::isfinite(value);
}

} // namespace

QByteArray formatLine(const CalibPtPair& pair)
{
    const double values[kFieldCount] = {pair.B, pair.L, pair.H, pair.x, pair.y, pair.h};
    QByteArray line;
    for (int i = 0; i < kFieldCount; ++i) {
        if (i > 0)
            line += ',';
        line += QByteArray::number(values[i], 'f', kDecimals);
    }
    return line + '\n';
}

bool parseLine(QByteArray line, CalibPtPair& pair)
{
    // The LF goes first so that a CR before it becomes the last byte and can be removed next.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    // split keeps empty fields: "1,2,,4,5,6" has six and passes with H as 0, while a trailing
    // comma makes a seventh and fails.
    const QList<QByteArray> fields = line.split(',');
    if (fields.size() != kFieldCount)
        return false;
    double values[kFieldCount];
    for (int i = 0; i < kFieldCount; ++i) {
        if (!readNumber(fields[i], values[i]))
            return false;
    }
    // The target is not checked, since plane coordinates in metres go far beyond these limits.
    if (std::fabs(values[0]) > 90.0 || std::fabs(values[1]) > 180.0)
        return false;
    // Set only here, so a refused line leaves the caller's pair untouched.
    pair = CalibPtPair{values[0], values[1], values[2], values[3], values[4], values[5]};
    return true;
}

std::vector<CalibPtPair> parseText(const QByteArray& text)
{
    std::vector<CalibPtPair> pairs;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        // The last line may lack its LF.
        if (end < 0)
            end = text.size();
        CalibPtPair pair;
        // An empty line splits into one field and is skipped here.
        if (parseLine(text.mid(start, end - start), pair))
            pairs.push_back(pair);
        start = end + 1;
    }
    return pairs;
}

std::optional<std::vector<CalibPtPair>> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "CalibPtFile: cannot open" << path << file.errorString();
        return std::nullopt;
    }
    if (file.size() > kMaxFileBytes) {
        qWarning() << "CalibPtFile: too large" << path << file.size();
        return std::nullopt;
    }
    // The limit applies again in case the file has grown since the size check.
    const QByteArray text = file.read(kMaxFileBytes);
    // A read error refuses the whole file, not just the part that was missed.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return parseText(text);
}

QString nextFreePath(const QString& folder)
{
    const QDir dir(folder);
    // Stops at the first gap: with 0, 1 and 3 taken, the result is number 2.
    for (int n = 0;; ++n) {
        const QString path = dir.filePath(QStringLiteral("calibrationpts%1.csv").arg(n));
        if (!QFileInfo::exists(path))
            return path;
    }
}

bool writeFile(const QString& path, const std::vector<CalibPtPair>& pairs)
{
    platform::SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "CalibPtFile: cannot create" << path << file.errorString();
        return false;
    }
    for (const CalibPtPair& pair : pairs) {
        const QByteArray line = formatLine(pair);
        // A short write counts as a failure and gives up the whole file, not just this line.
        if (file.write(line) != line.size()) {
            qWarning() << "CalibPtFile: write failed" << path << file.errorString();
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        qWarning() << "CalibPtFile: cannot finish" << path << file.errorString();
        return false;
    }
    return true;
}

} // namespace CalibPtFile
