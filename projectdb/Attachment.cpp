/*
 * Names picture files by number: CreateName derives one from createTime, and ReName, called while
 * that name is taken, raises it by a random offset.
 */
#include "projectdb/Attachment.h"

#include <QRandomGenerator>

namespace {

qint64 randomPart()
{
    return QRandomGenerator::global()->bounded(1001);
}

} // namespace

Attachment::Attachment()
{
    createTime.setTimeSpec(Qt::UTC);
}

void Attachment::CreateName()
{
    const qint64 secs = static_cast<quint32>(createTime.toSecsSinceEpoch());
    name = QString::number(secs * 1000 + randomPart()) + QStringLiteral(".jpg");
}

void Attachment::ReName()
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    bool ok = false;
    qint64 number = (dot < 0 ? name : name.left(dot)).toLongLong(&ok);
    if (!ok)
        number = 0;
    // An offset of 0 gives the same number again.
    name = QString::number(number + randomPart()) + QStringLiteral(".jpg");
}
