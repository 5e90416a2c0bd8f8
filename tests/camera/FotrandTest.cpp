/*
 * Runs the program at FOTRAND_PATH as a separate process, once for each row of a table, and judges
 * it by its exit code and the files it leaves. Each row gets its own device root with a camera.ini
 * that scripts the camera and the dialog, and with an earlier photo already in place. In the table
 * a photo taken goes with exit code 1, and a cancel, a failure or a missing argument with 0.
 */
#include "tests/camera/ProgramRun.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace FotrandTest_cpp {

namespace {

using sondrix::test::decodableJpeg;
using sondrix::test::runProgram;
using sondrix::test::TempDeviceRoot;

// QStringLiteral needs a string literal, so the build has to define FOTRAND_PATH with its quotes.
const QString kFotrand = QStringLiteral(FOTRAND_PATH);

struct FotrandCase
{
    const char* name;
    QByteArray camera;     // lines of devices/camera.ini; empty for no file
    QStringList arguments; // "{root}" stands for the device root
    QString target;        // below the root; empty when no photo is expected anywhere
    int exitCode;
    QSize photoSize;
};

QStringList rooted(const QStringList& arguments, const QString& root)
{
    QStringList result;
    // The copy is needed because replace changes the string it is called on, and the table is
    // const.
    for (const QString& argument : arguments)
        result.append(QString(argument).replace(QStringLiteral("{root}"), root));
    return result;
}

} // namespace

TEST(FotrandTest, ProcessCases)
{
    const QByteArray take = "dialog=take\n";
    const std::vector<FotrandCase> cases = {
        {"640x480 is preferred",
         "stills=1280x960, 640x480, 320x240\n" + take,
         {"{root}/photos/a.jpg", "1"},
         "photos/a.jpg",
         1,
         QSize(640, 480)},
        {"else the first capability",
         "stills=1600x1200, 800x600\n" + take,
         {"{root}/photos/a.jpg"},
         "photos/a.jpg",
         1,
         QSize(1600, 1200)},
        {"backslash separators",
         "stills=640x480\n" + take,
         {"{root}\\photos\\b.jpg"},
         "photos/b.jpg",
         1,
         QSize(640, 480)},
        {"mixed separators, the later counts",
         "stills=640x480\n" + take,
         {"{root}\\photos/c.jpg"},
         "photos/c.jpg",
         1,
         QSize(640, 480)},
        {"a bare name lands in the working directory",
         "stills=640x480\n" + take,
         {"d.jpg"},
         "Program Files/app/d.jpg",
         1,
         QSize(640, 480)},
        {"cancel",
         "stills=640x480\ndialog=cancel\n",
         {"{root}/photos/old.jpg"},
         QString(),
         0,
         QSize()},
        {"a still that never comes",
         "stills=640x480\nfail=still\n" + take,
         {"{root}/photos/old.jpg"},
         QString(),
         0,
         QSize()},
        {"no still capability", "stills=\n" + take, {"{root}/photos/e.jpg"}, QString(), 0, QSize()},
        {"no camera",
         "stills=640x480\nfail=init\n" + take,
         {"{root}/photos/e.jpg"},
         QString(),
         0,
         QSize()},
        {"no argument", "stills=640x480\n" + take, {}, QString(), 0, QSize()},
    };
    for (const FotrandCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TempDeviceRoot root;
        const QString program = root.makeFolder(QStringLiteral("Program Files/app"));
        root.makeFolder(QStringLiteral("photos"));
        // old.jpg is there in all cases. It shows whether the program removes an existing target
        // and leaves other photos alone.
        const QString old = root.writeFile(QStringLiteral("photos/old.jpg"), "an earlier photo");
        root.writeFile(QStringLiteral("devices/camera.ini"), "[camera]\n" + testCase.camera);

        const auto result =
            runProgram(kFotrand, rooted(testCase.arguments, root.path()), program, root.path());
        // A run that does not finish ends the whole test, so the rows after it are not tried.
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, testCase.exitCode);
        if (!testCase.target.isEmpty()) {
            EXPECT_TRUE(decodableJpeg(root.filePath(testCase.target), testCase.photoSize));
        }
        // Rows that name old.jpg are the cancelled dialog and the failed still: the file is gone
        // even though no new photo replaces it. value(0) gives an empty string for the row without
        // arguments, where at(0) would be out of range.
        if (testCase.arguments.value(0).endsWith(QLatin1String("old.jpg")))
            EXPECT_FALSE(QFile::exists(old)) << "the old target is deleted first";
        else
            EXPECT_TRUE(QFile::exists(old));
        const QStringList photos = QDir(root.filePath(QStringLiteral("photos")))
                                       .entryList(QDir::Files | QDir::NoDotAndDotDot);
        // Two files at most: the earlier photo and the new one. A third would be a leftover.
        EXPECT_LE(photos.size(), 2) << photos.join(QLatin1Char(' ')).toStdString();
    }
}

} // namespace FotrandTest_cpp
