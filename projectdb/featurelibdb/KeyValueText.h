#pragma once

#include "morvask_export.h"

#include <QString>

namespace featurelibdb {

// The "key:value;key:value" texts kept in the Styles columns of the library tables.
// A value escapes ';' and '\' with a backslash, so a default text may hold either; texts written
// without escapes read the same as before, since a backslash before any other character is kept.
class MORVASK_EXPORT KeyValueText
{
public:
    void append(const QString& key, const QString& value);
    const QString& text() const { return m_text; }

    // The value of the first part whose key is exactly key (whole key, case-sensitive);
    // empty when there is none.
    static QString value(const QString& text, const QString& key);

private:
    QString m_text;
};

} // namespace featurelibdb
