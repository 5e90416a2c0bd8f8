#include "tests/support/KeptAside.h"

#include <QFile>

#include <gtest/gtest.h>

namespace sondrix::test {

void takeEveryKeptAsideName(const QString& path, const QDateTime& second)
{
    const QString stamp = second.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 0; n < kKeptAsideNamesPerSecond; ++n) {
        const QString suffix = n == 0 ? QString() : QStringLiteral("-%1").arg(n);
        QFile file(path + u'.' + stamp + suffix + QStringLiteral(".bad"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write("taken") != 5)
            ADD_FAILURE() << "could not take " << file.fileName().toStdString();
    }
}

} // namespace sondrix::test
