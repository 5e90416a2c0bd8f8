#pragma once

#include "morvask_export.h"

#include <QSet>
#include <QString>

// Names that the exports turn into files, folders and attribute fields.
namespace featurelibdb {

// A library name or feature-type title as one safe file-name component: path separators and
// control characters become '_', and a name that is empty, "." or ".." becomes "_".
MORVASK_EXPORT QString safeComponent(const QString& name);

// The longest beginning of text that takes at most maxBytes in the device's 8-bit code page,
// without splitting a character.
MORVASK_EXPORT QString cutToDeviceBytes(const QString& text, int maxBytes);

// Attribute field names of one shapefile layer: a title cut to 10 bytes, made unique within the
// layer (without regard to case) by a "_<n>" ending when the cut name is taken.
class MORVASK_EXPORT FieldNames
{
public:
    static constexpr int kMaxBytes = 10;

    // Reserves a fixed name ("_Name_", "_Note_").
    void reserve(const QString& name);
    QString unique(const QString& title);

private:
    QSet<QString> m_taken;
};

} // namespace featurelibdb
