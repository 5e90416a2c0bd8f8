#pragma once

#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include "projectdb/CPDBConnProject.h"

#include "tests/support/TempDeviceRoot.h"

#include <QString>
#include <QStringList>

#include <memory>

#include <gtest/gtest.h>

namespace sondrix::test {

// A library manager on a fresh database file, read back through the sqlite3 tool.
class LibDbTest : public ::testing::Test
{
protected:
    void SetUp() override;

    // Works on a new project database instead, borrowed from its own connection.
    void openProjectLikeDb();

    // Output of the sqlite3 tool on the database file; skips the test when it is absent.
    QString sql(const QString& command);
    int count(const QString& table, const QString& where = QString());
    // One-line query through the manager's own connection.
    QString scalar(const QString& select);
    void exec(const QString& statement);

    TempDeviceRoot root;
    std::unique_ptr<CPDBConnProject> project;
    cpFeatureLibMgr mgr;
    QString path;
};

} // namespace sondrix::test
