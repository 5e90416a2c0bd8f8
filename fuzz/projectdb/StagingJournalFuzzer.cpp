// The notes of killed exports kept in the program's folder ("staging.lst"), which anything on
// the device can have written: read, written back and read again to the same records.
#include "projectdb/StagingJournal.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QVector<StagingRecord> records = StagingJournal::parse(text);
    const QVector<StagingRecord> again = StagingJournal::parse(StagingJournal::format(records));
    if (again.size() != records.size())
        std::abort();
    return 0;
}
