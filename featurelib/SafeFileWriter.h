#pragma once

#include "platform/SaveFile.h"

#include <QString>

#include <cstdio>

// A C file stream onto a temporary file beside the target, renamed over the target only when
// every write, the flush and the close succeeded. Until then the old file stays as it was.
class SafeFileWriter
{
public:
    explicit SafeFileWriter(const QString& path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Null when the temporary file could not be created.
    FILE* stream() const { return m_stream; }
    // Closes the stream and renames; false (and the target untouched) on any error.
    bool commit();

private:
    platform::SaveFile m_file;
    FILE* m_stream = nullptr;
};
