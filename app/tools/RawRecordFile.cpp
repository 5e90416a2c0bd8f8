/*
 * Creates a new numbered recording file and appends records to it, undoing an append that fails.
 * create() closes what was open and sets m_size to zero; write() moves m_size on only after a
 * whole, flushed write. So m_size marks the end of the last good record, the point a failed write
 * cuts back to.
 */
#include "app/tools/RawRecordFile.h"

#include <QDir>
#include <QtDebug>

namespace {

constexpr int kMaxNumberedNames = 1000;

} // namespace

RawRecordFile::~RawRecordFile()
{
    close();
}

bool RawRecordFile::create(const QString& folder, const QString& baseName)
{
    close();
    const QDir dir(folder);
    for (int k = 0; k < kMaxNumberedNames; ++k) {
        // For the base name "run" the names tried are run.raw, run_1.raw and so on up to
        // run_999.raw.
        const QString name = k == 0 ? baseName + QStringLiteral(".raw")
                                    : QStringLiteral("%1_%2.raw").arg(baseName).arg(k);
        m_file.setFileName(dir.filePath(name));
        // NewOnly makes the open itself fail on an existing name, so testing the name and taking
        // it are one step.
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            m_fileName = name;
            m_size = 0;
            return true;
        }
        if (m_file.error() != QFileDevice::OpenError || !m_file.exists())
            break; // not a taken name: the folder cannot hold the file
    }
    qWarning().noquote() << "raw record file cannot be created in" << folder
                         << m_file.errorString();
    m_fileName.clear();
    return false;
}

bool RawRecordFile::write(const char* bytes, qsizetype size)
{
    if (!m_file.isOpen())
        return false;
    const qint64 written = m_file.write(bytes, size);
    if (written == size && m_file.flush()) {
        m_size = m_file.pos();
        return true;
    }
    qWarning().noquote() << "raw record write failed:" << m_file.errorString();
    // Drop the part of the record that reached the file.
    if (m_file.size() != m_size) {
        m_file.resize(m_size);
        m_file.seek(m_size);
    }
    return false;
}

void RawRecordFile::close()
{
    if (m_file.isOpen())
        m_file.close();
}
