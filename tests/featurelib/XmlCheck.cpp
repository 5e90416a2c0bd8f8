/*
 * Tests XML for well-formedness with Qt's stream reader, then feeds the same bytes to xmllint on
 * standard input. If xmllint is not found or does not start, the early return leaves xmllintRan
 * false, and xmllintOk then says nothing.
 */
#include "XmlCheck.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace featurelibtest {

XmlVerdict checkXml(const QByteArray& document)
{
    XmlVerdict verdict;
    QXmlStreamReader reader(document);
    while (!reader.atEnd())
        reader.readNext();
    verdict.qtOk = !reader.hasError();
    if (reader.hasError())
        verdict.message = reader.errorString();

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return verdict;
    QProcess process;
    process.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("-")});
    if (!process.waitForStarted())
        return verdict;
    process.write(document);
    // xmllint reads until its input ends, so it needs this to finish.
    process.closeWriteChannel();
    process.waitForFinished();
    verdict.xmllintRan = true;
    verdict.xmllintOk = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    verdict.message += QString::fromUtf8(process.readAllStandardError());
    return verdict;
}

} // namespace featurelibtest
