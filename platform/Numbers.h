#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

// Numbers in files, SQL text, settings and XML always use the C locale, whatever the user's.
namespace platform {

QString formatNumber(double value, char format = 'g', int precision = 6);
QString formatNumber(qint64 value);

// Whole text must be a number; otherwise ok is false and the result 0.
double parseDouble(QStringView text, bool* ok = nullptr);
qint64 parseInt(QStringView text, bool* ok = nullptr);

// Byte forms for parsers that work on raw 8-bit buffers (sentences, XML attributes).
bool parseDouble(std::string_view text, double& value);
bool parseInt(std::string_view text, long long& value);

} // namespace platform
