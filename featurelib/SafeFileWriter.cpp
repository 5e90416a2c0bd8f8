/*
 * Gives the caller a C stream over a temporary file, then either commits it onto the target or
 * drops it.
 */
#include "featurelib/SafeFileWriter.h"

#include <unistd.h>

SafeFileWriter::SafeFileWriter(const QString& path) : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly))
        return;
    // The stream gets its own duplicate, since fclose closes its descriptor while m_file still
    // needs its own for commit().
    const int descriptor = ::dup(m_file.handle());
    if (descriptor < 0)
        return;
    m_stream = ::fdopen(descriptor, "wb");
    if (!m_stream)
        ::close(descriptor);
}

SafeFileWriter::~SafeFileWriter()
{
    if (m_stream)
        std::fclose(m_stream);
    if (m_file.isOpen())
        m_file.cancelWriting();
}

bool SafeFileWriter::commit()
{
    if (!m_stream) {
        m_file.cancelWriting();
        return false;
    }
    const bool written = std::fflush(m_stream) == 0 && !std::ferror(m_stream);
    const bool closed = std::fclose(m_stream) == 0;
    m_stream = nullptr;
    if (!written || !closed) {
        m_file.cancelWriting();
        return false;
    }
    return m_file.commit();
}
