/*
 * Converts device text to and from QString through one shared GB18030 codec, to which the
 * overloads for raw bytes, byte arrays and standard strings all lead.
 */
#include "platform/Text.h"

#include <QTextCodec>

namespace platform {
namespace {

// GB18030 is a superset of GB2312 and GBK, so anything the devices wrote decodes.
QTextCodec* codec()
{
    static QTextCodec* const gb = QTextCodec::codecForName("GB18030");
    return gb;
}

} // namespace

QString fromGb(const char* bytes, qsizetype length)
{
    if (!bytes)
        return QString();
    // A negative length means the bytes end at the first zero.
    if (length < 0)
        length = static_cast<qsizetype>(qstrlen(bytes));
    return codec()->toUnicode(bytes, static_cast<int>(length));
}

QString fromGb(const QByteArray& bytes)
{
    return codec()->toUnicode(bytes);
}

QString fromGb(const std::string& bytes)
{
    // The size is passed along, so zero bytes inside the string do not end it.
    return fromGb(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QByteArray toGb(const QString& text)
{
    return codec()->fromUnicode(text);
}

std::string toGbString(const QString& text)
{
    const QByteArray bytes = toGb(text);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

qsizetype gbLength(const QString& text)
{
    return toGb(text).size();
}

} // namespace platform
