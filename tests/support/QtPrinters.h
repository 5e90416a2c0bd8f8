/*
 * Prints Qt strings quoted and lists in brackets, from the global namespace, where GoogleTest
 * finds overloads for Qt's types.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable GoogleTest failure messages for Qt values.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// An empty list and a list of one empty string both print as [].
inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

inline void PrintTo(const QList<int>& list, std::ostream* out)
{
    *out << '[';
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ", " : "") << list.at(i);
    *out << ']';
}
