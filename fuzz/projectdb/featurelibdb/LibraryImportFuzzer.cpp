// Library files imported into a library database: a file that starts like XML is imported as a
// ".kzw2" file, anything else as a ".kzw" file. Each imported library is deleted again.
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

struct Store
{
    Store() { mgr.InitDataBase(dir.filePath(QStringLiteral("Lib.dat"))); }

    QTemporaryDir dir;
    cpFeatureLibMgr mgr;
};

bool looksLikeXml(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size && i < 8; ++i)
        if (data[i] == '<')
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Store store;
    const QString path = store.dir.filePath(looksLikeXml(data, size) ? QStringLiteral("in.kzw2")
                                                                     : QStringLiteral("in.kzw"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    const int id = store.mgr.loadFeatureLibToDate(QFile::encodeName(path).toStdString());
    if (id > 0)
        store.mgr.DelLib(id);
    return 0;
}
