#include "projectdb/featurelibdb/WriteBackFile.h"

#include "tests/support/SmallCard.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cpl_error.h>
#include <cpl_vsi.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace WriteBackFileTest_cpp {

namespace {

struct FileCloser
{
    void operator()(VSILFILE* file) const { VSIFCloseL(file); }
};
using FilePtr = std::unique_ptr<VSILFILE, FileCloser>;

// The same file twice, once through GDAL's plain local files and once through the write-back
// layer: each step is done on both and must give the same result.
class TwoFiles
{
public:
    explicit TwoFiles(const QTemporaryDir& dir)
        : m_plainPath(QFile::encodeName(dir.filePath(QStringLiteral("plain.bin")))),
          m_bufferedPath(QFile::encodeName(dir.filePath(QStringLiteral("buffered.bin"))))
    {
        m_plain.reset(VSIFOpenL(m_plainPath.constData(), "w+b"));
        m_buffered.reset(VSIFOpenL(writeBackPath(m_bufferedPath).constData(), "w+b"));
    }

    bool opened() const { return m_plain && m_buffered; }

    void seek(vsi_l_offset offset, int whence)
    {
        ASSERT_EQ(VSIFSeekL(m_plain.get(), offset, whence),
                  VSIFSeekL(m_buffered.get(), offset, whence));
        ASSERT_EQ(VSIFTellL(m_plain.get()), VSIFTellL(m_buffered.get()));
    }

    void write(const QByteArray& bytes)
    {
        ASSERT_EQ(VSIFWriteL(bytes.constData(), 1, bytes.size(), m_plain.get()),
                  VSIFWriteL(bytes.constData(), 1, bytes.size(), m_buffered.get()));
        ASSERT_EQ(VSIFTellL(m_plain.get()), VSIFTellL(m_buffered.get()));
    }

    void read(size_t bytes)
    {
        std::vector<char> plain(bytes), buffered(bytes);
        const size_t plainRead = VSIFReadL(plain.data(), 1, bytes, m_plain.get());
        ASSERT_EQ(plainRead, VSIFReadL(buffered.data(), 1, bytes, m_buffered.get()));
        ASSERT_EQ(plain, buffered);
        ASSERT_EQ(VSIFEofL(m_plain.get()) != 0, VSIFEofL(m_buffered.get()) != 0);
        ASSERT_EQ(VSIFTellL(m_plain.get()), VSIFTellL(m_buffered.get()));
    }

    void truncate(vsi_l_offset size)
    {
        ASSERT_EQ(VSIFTruncateL(m_plain.get(), size), VSIFTruncateL(m_buffered.get(), size));
    }

    // Closes both; the files then hold the same bytes.
    void closeAndCompare()
    {
        EXPECT_EQ(VSIFCloseL(m_buffered.release()), 0);
        m_plain.reset();
        QFile plain(QString::fromLocal8Bit(m_plainPath));
        QFile buffered(QString::fromLocal8Bit(m_bufferedPath));
        ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
        ASSERT_TRUE(buffered.open(QIODevice::ReadOnly));
        const QByteArray expected = plain.readAll();
        EXPECT_GT(expected.size(), 0);
        EXPECT_TRUE(buffered.readAll() == expected);
    }

private:
    QByteArray m_plainPath;
    QByteArray m_bufferedPath;
    FilePtr m_plain;
    FilePtr m_buffered;
};

QByteArray bytesOf(std::mt19937& random, size_t size)
{
    QByteArray bytes(static_cast<int>(size), Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

} // namespace

// What the shapefile driver does (appends, a step back over the end-of-file mark, headers
// rewritten at the start, reads of what was just written) and more: seeks from every base,
// writes past the end, writes larger than the window, reads across the window's edge,
// truncation.
TEST(WriteBackFile, EveryStepGivesWhatThePlainFileGives)
{
    QTemporaryDir dir;
    std::mt19937 random(66);
    std::uniform_int_distribution<int> step(0, 9);
    std::uniform_int_distribution<size_t> smallSize(1, 600);
    std::uniform_int_distribution<size_t> offset(0, 700 * 1024);
    TwoFiles files(dir);
    ASSERT_TRUE(files.opened());
    for (int i = 0; i < 2500 && !::testing::Test::HasFatalFailure(); ++i) {
        switch (step(random)) {
        case 0:
            files.seek(offset(random), SEEK_SET);
            break;
        case 1:
            files.seek(static_cast<vsi_l_offset>(-static_cast<int64_t>(smallSize(random))),
                       SEEK_END);
            break;
        case 2:
            files.seek(static_cast<vsi_l_offset>(-1), SEEK_CUR);
            break;
        case 3:
            files.read(smallSize(random) * 8);
            break;
        case 4:
            files.write(QByteArray(static_cast<int>(300 * 1024 + smallSize(random)),
                                   static_cast<char>(random())));
            break;
        case 5:
            if (i % 50 == 0)
                files.truncate(offset(random) / 2);
            break;
        default:
            files.write(bytesOf(random, smallSize(random)));
            break;
        }
    }
    files.closeAndCompare();
}

TEST(WriteBackFile, AppendingIsRefused)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("a.bin")));
    CPLPushErrorHandler(CPLQuietErrorHandler);
    EXPECT_EQ(VSIFOpenL(writeBackPath(path).constData(), "ab"), nullptr);
    CPLPopErrorHandler();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.bin"))));
}

// The driver does not look at what closing returns: a card that fills while the last bytes go
// out must still leave a GDAL error behind.
TEST(WriteBackFile, AFullCardOnCloseIsAnError)
{
    SONDRIX_RUN_ON_SMALL_CARD(256 * 1024);
    const QByteArray path =
        QFile::encodeName(sondrix::test::smallCardPath() + QStringLiteral("/big.bin"));
    FilePtr file(VSIFOpenL(writeBackPath(path).constData(), "wb"));
    ASSERT_TRUE(file);
    const QByteArray chunk(100 * 1024, 'x');
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(VSIFWriteL(chunk.constData(), 1, chunk.size(), file.get()),
                  static_cast<size_t>(chunk.size()));
    CPLPushErrorHandler(CPLQuietErrorHandler);
    CPLErrorReset();
    EXPECT_NE(VSIFCloseL(file.release()), 0);
    EXPECT_EQ(CPLGetLastErrorType(), CE_Failure);
    EXPECT_NE(QByteArray(CPLGetLastErrorMsg()).indexOf(path), -1) << CPLGetLastErrorMsg();
    CPLPopErrorHandler();
}

} // namespace WriteBackFileTest_cpp
