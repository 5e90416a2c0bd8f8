#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace sondrix::test {

// A 64 MiB FAT32 image (a fresh card's, CardImage.h) mounted read-write by fusefat over a folder.
// The folder is unmounted, and fusefat waited for, whatever the test did.
class FatCard
{
public:
    FatCard() = default;
    ~FatCard();
    FatCard(const FatCard&) = delete;
    FatCard& operator=(const FatCard&) = delete;

    // Empty when the image is made and mounted over folder, else why it is not.
    QString mountOver(const QString& folder);
    // Taken out and put back: nothing the file system kept in memory survives. False when it
    // did not come back.
    bool remount();
    // Taken out as a lazy unmount takes it, from any thread: its folder is empty at once, and the
    // file system ends once its last open file is closed. False when it was not mounted.
    bool pullOut();
    // After pullOut: put back once the file system has ended. False when it did not come back.
    bool putBack();
    void unmount();

private:
    QString mount();

    QTemporaryDir m_dir;
    QString m_image;
    QString m_folder;
    std::unique_ptr<QProcess> m_fusefat;
};

} // namespace sondrix::test
