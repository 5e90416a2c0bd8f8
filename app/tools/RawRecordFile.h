#pragma once

#include <QFile>
#include <QString>

// The ".raw" file being recorded. A file is only ever created new, never truncated: a name that
// is taken gets a number. Every write is whole or leaves the file as it was before it.
class RawRecordFile
{
public:
    RawRecordFile() = default;
    ~RawRecordFile();
    RawRecordFile(const RawRecordFile&) = delete;
    RawRecordFile& operator=(const RawRecordFile&) = delete;

    // Creates "<base>.raw" in the folder, or "<base>_<k>.raw" with the first free k.
    bool create(const QString& folder, const QString& baseName);
    bool isOpen() const { return m_file.isOpen(); }
    // Writes the bytes with one write and flushes; on a short or failed write the file is cut
    // back to its last whole record and false is returned.
    bool write(const char* bytes, qsizetype size);
    void close();

    QString fileName() const { return m_fileName; }
    QString path() const { return m_file.fileName(); }
    qint64 size() const { return m_size; }

private:
    QFile m_file;
    QString m_fileName;
    qint64 m_size = 0;
};
