#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// A small storage card for full-card tests: a tmpfs of a fixed size, mounted in a private mount
// namespace (`unshare -rm`) so no privilege is needed and nothing outside the test sees it.
// The current test runs again in a child process in which the card is mounted; the parent only
// reports the child's result.
//
//     TEST(Export, FullCard)
//     {
//         SONDRIX_RUN_ON_SMALL_CARD(2 * 1024 * 1024);
//         const QString card = sondrix::test::smallCardPath();
//         ...
//     }
namespace sondrix::test {

struct SmallCardRun
{
    bool permitted = false; // false: this system allows no user mount namespace (the test skips)
    bool passed = false;
    QString output; // the child's output, or why the card could not be made
};

// The mounted card's folder inside the child; empty in the parent.
QString smallCardPath();

// Runs the current test in a child with a card of the given size and waits for it, without a
// limit of its own (CTest's timeout ends both); the child's lines go to the log as they come. It
// passed when it exited with 0 and said it passed its one test.
SmallCardRun runCurrentTestOnSmallCard(qint64 bytes);

// Fills the file system of folder until nothing is free, with a new file of that name; false
// when the file cannot be made.
bool fillUp(const QString& folder, const QString& name);
// Fills the file system of folder as fillUp does, then gives back blocks of its blocks, so that
// exactly that many are free; false when the file system does not say so afterwards.
bool leaveRoom(const QString& folder, const QString& name, int blocks);

// Inside the card's namespace only: puts the card over folder, holding copies of folder's files,
// so that folder is as small as the card; false when it cannot. unmount undoes it.
bool mountCardOver(const QString& folder);

// Reserves bytes on the file system for the file at path (made when missing) without growing it:
// what is appended up to that size needs no free room. False when the file system cannot.
bool reserveRoom(const QString& path, qint64 bytes);

// Inside the card's namespace only: mounts a file read-only over itself, so that not even root
// can write it (root ignores file modes) while its folder stays writable; false when it cannot.
bool mountReadOnly(const QString& file);
// Undoes mountReadOnly or mountCardOver.
bool unmount(const QString& file);

} // namespace sondrix::test

#define SONDRIX_RUN_ON_SMALL_CARD(bytes)                                                           \
    do {                                                                                           \
        if (::sondrix::test::smallCardPath().isEmpty()) {                                          \
            const ::sondrix::test::SmallCardRun run_ =                                             \
                ::sondrix::test::runCurrentTestOnSmallCard(bytes);                                 \
            if (!run_.permitted)                                                                   \
                GTEST_SKIP() << "no small card here (needs unprivileged user and mount "           \
                                "namespaces, `unshare -rm`): "                                     \
                             << run_.output.toStdString();                                         \
            ASSERT_TRUE(run_.passed) << run_.output.toStdString();                                 \
            return;                                                                                \
        }                                                                                          \
    } while (false)

// For tests that only want syncs to cost nothing (kill and recovery loops): runs the test on a
// card whose folder is also the temporary folder, where the system permits one; elsewhere the
// test runs here, slower but the same.
#define SONDRIX_PREFER_SMALL_CARD(bytes)                                                           \
    do {                                                                                           \
        if (::sondrix::test::smallCardPath().isEmpty()) {                                          \
            const ::sondrix::test::SmallCardRun run_ =                                             \
                ::sondrix::test::runCurrentTestOnSmallCard(bytes);                                 \
            if (run_.permitted) {                                                                  \
                ASSERT_TRUE(run_.passed) << run_.output.toStdString();                             \
                return;                                                                            \
            }                                                                                      \
        } else {                                                                                   \
            qputenv("TMPDIR", QFile::encodeName(::sondrix::test::smallCardPath()));                \
        }                                                                                          \
    } while (false)
