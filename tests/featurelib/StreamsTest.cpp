/*
 * Pins down the seek, read and write rules of three stream classes: one over a memory block, one
 * over a C FILE and one over a handle from create_file. The memory tests use local arrays, while
 * the other two share a fixture that writes a fresh 200-byte file for each test. The classes
 * differ on purpose-built edge cases: a zero-byte read succeeds in memory but fails on the FILE
 * stream, and a read running past the end fails there but succeeds on the handle stream.
 */
#include "featurelib/CFileIO.h"
#include "featurelib/DiskFileIO.h"
#include "featurelib/FileHandle.h"
#include "featurelib/MemIO.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace StreamsTest_cpp {

namespace {

TEST(MemIOTest, SeekTable)
{
    struct Case
    {
        uint32_t start;
        int32_t offset;
        CFileBaseIO::CSeekType origin;
        int result;
        uint32_t position;
    };
    // In a 10-byte block, position 10 is refused from the start and from the current position (2 +
    // 8) but reached by SeekEnd with offset 0, while SeekEnd with -10 is refused although it would
    // land on 0. A refused seek must leave the position as it was.
    const Case cases[] = {
        {0, 10, CFileBaseIO::SeekBegin, -1, 0},
        {0, 9, CFileBaseIO::SeekBegin, 0, 9},
        {0, -1, CFileBaseIO::SeekBegin, -1, 0},
        {0, 0, CFileBaseIO::SeekEnd, 0, 10},
        {0, -10, CFileBaseIO::SeekEnd, -1, 0},
        {0, -4, CFileBaseIO::SeekEnd, 0, 6},
        {0, 1, CFileBaseIO::SeekEnd, -1, 0},
        {2, -3, CFileBaseIO::SeekCurrent, -1, 2},
        {2, 3, CFileBaseIO::SeekCurrent, 0, 5},
        {2, -2, CFileBaseIO::SeekCurrent, 0, 0},
        {2, 8, CFileBaseIO::SeekCurrent, -1, 2},
        {2, 0, static_cast<CFileBaseIO::CSeekType>(7), -1, 2},
    };
    char block[10] = {};
    for (const Case& c : cases) {
        CMemIO io(block, sizeof block);
        if (c.start) {
            ASSERT_EQ(io.Seek(static_cast<int32_t>(c.start), CFileBaseIO::SeekBegin), 0);
        }
        EXPECT_EQ(io.Seek(c.offset, c.origin), c.result) << c.offset << " from " << c.origin;
        EXPECT_EQ(io.Tell(), c.position) << c.offset << " from " << c.origin;
    }
}

TEST(MemIOTest, ReadsAndWritesStayInsideTheBlock)
{
    char block[10] = {};
    CMemIO io(block, sizeof block);
    EXPECT_EQ(io.Write(4, "abcd"), 0);
    EXPECT_EQ(io.Tell(), 4u);
    // The position is now 10, so one byte can no longer be read, yet a read of zero bytes still
    // succeeds.
    ASSERT_EQ(io.Seek(0, CFileBaseIO::SeekEnd), 0);
    char one = 0;
    EXPECT_EQ(io.Read(1, &one), -1);
    EXPECT_EQ(io.Read(0, &one), 0);
    ASSERT_EQ(io.Seek(8, CFileBaseIO::SeekBegin), 0);
    // 8 + 3 passes the end at 10. The write is refused as a whole and the position stays at 8.
    EXPECT_EQ(io.Write(3, "xyz"), -1);
    EXPECT_EQ(io.Tell(), 8u);
    ASSERT_EQ(io.Seek(1, CFileBaseIO::SeekBegin), 0);
    char three[3] = {};
    EXPECT_EQ(io.Read(3, three), 0);
    EXPECT_EQ(std::string(three, 3), "bcd");
    // The position is 4 here; adding 0xFFFFFFFF in 32 bits would wrap to 3, which lies inside the
    // block, so a bounds check built on that sum would wrongly accept this read.
    EXPECT_EQ(io.Read(0xFFFFFFFFu, three), -1);
}

class FileStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("stream.bin")).toStdString();
        std::string content;
        // Each byte equals its own offset, and 199 still fits in a byte, so a value read back
        // tells where it came from.
        for (int i = 0; i < 200; ++i)
            content.push_back(static_cast<char>(i));
        FILE* out = std::fopen(m_path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(std::fwrite(content.data(), 1, content.size(), out), content.size());
        ASSERT_EQ(std::fclose(out), 0);
    }

    QTemporaryDir m_dir;
    std::string m_path;
};

TEST_F(FileStreamTest, CFileIOTransfersWholeRecordsOnly)
{
    FILE* file = std::fopen(m_path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    CCFileIO io(file);
    unsigned char buffer[4] = {};
    EXPECT_EQ(io.Read(0, buffer), -1);
    EXPECT_EQ(io.Write(0, buffer), -1);
    ASSERT_EQ(io.Seek(198, CFileBaseIO::SeekBegin), 0);
    EXPECT_EQ(io.Read(4, buffer), -1);
    // Seeking from the end gives 198 wherever the failed read left the FILE.
    ASSERT_EQ(io.Seek(-2, CFileBaseIO::SeekEnd), 0);
    EXPECT_EQ(io.Tell(), 198u);
    EXPECT_EQ(io.Read(2, buffer), 0);
    EXPECT_EQ(buffer[1], 199);
    EXPECT_EQ(io.Seek(0, static_cast<CFileBaseIO::CSeekType>(0)), -1);
    std::fclose(file);

    CCFileIO detached;
    EXPECT_EQ(detached.Seek(0, CFileBaseIO::SeekBegin), -1);
    EXPECT_EQ(detached.Tell(), 0u);
}

TEST_F(FileStreamTest, DiskFileIOCountsFromWhereTheHandleStood)
{
    void* handle = create_file(m_path.c_str(), "rb");
    ASSERT_TRUE(CheckFileHandle(handle));
    // The handle must be moved before the stream is built, because the stream takes this place as
    // its origin. Seek(5) then lands on byte 100 + 5 = 105, while Tell counts from the start of
    // the file and gives 106 after one byte.
    ASSERT_EQ(fb_seek(handle, 100, 0), 0);
    CDiskFileIO io(handle);
    EXPECT_EQ(io.Seek(0, CFileBaseIO::SeekEnd), -1);
    EXPECT_EQ(io.Seek(0, CFileBaseIO::SeekCurrent), -1);
    ASSERT_EQ(io.Seek(5, CFileBaseIO::SeekBegin), 0);
    unsigned char value = 0;
    EXPECT_EQ(io.Read(1, &value), 0);
    EXPECT_EQ(value, 105);
    EXPECT_EQ(io.Tell(), 106u);

    // A short read still succeeds and advances by the full size.
    unsigned char tail[200] = {};
    // 100 + 98 = 198 leaves two bytes for a request of 200.
    ASSERT_EQ(io.Seek(98, CFileBaseIO::SeekBegin), 0);
    EXPECT_EQ(io.Read(sizeof tail, tail), 0);
    EXPECT_EQ(tail[1], 199);
    EXPECT_EQ(io.Read(1, tail), -1);
    EXPECT_EQ(fb_close(handle), 0);

    EXPECT_FALSE(
        CheckFileHandle(create_file(m_dir.filePath("missing").toUtf8().constData(), "rb")));
    EXPECT_EQ(fb_size(nullptr), 0);
    // A return of 0 does not mean the file was removed: it must still exist afterwards.
    EXPECT_EQ(fb_delete_file(m_path.c_str()), 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(m_path)));
}

} // namespace

} // namespace StreamsTest_cpp
