#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// The one place where 8-bit text of the device (the GB2312 family) meets Unicode. Files,
// databases and the map carry GB2312 bytes; the local 8-bit encoding of Linux is UTF-8 and must
// never be used for them.
namespace platform {

QString fromGb(const char* bytes, qsizetype length = -1);
QString fromGb(const QByteArray& bytes);
QString fromGb(const std::string& bytes);

QByteArray toGb(const QString& text);
std::string toGbString(const QString& text);

// Byte length of a text once encoded for the device (two bytes per Chinese character).
qsizetype gbLength(const QString& text);

} // namespace platform
