/*
 * Checks IEgrelle end to end over a simulated camera: settings go into devices/camera.ini, Init
 * opens the camera, and sizes, zoom, preview and stills are then driven through the interface.
 * Stills are measured by the external identify program, so the size does not rest on the code
 * under test. One table of cases covers size selection, including a size list and user choice kept
 * in the registry; separate tests cover use before Init, failed opening, the preview drawing and
 * stills that never arrive. The camera description must be in place before Init.
 */
#include "camera/capture/IEgrelle.h"
#include "platform/Registry.h"
#include "tests/support/TempDeviceRoot.h"

#include <QImageReader>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace EgrelleTest_cpp {

namespace {

using platform::RegistryRoot;
using sondrix::test::TempDeviceRoot;

const QString kOemKey =
    QStringLiteral("Software\\Microsoft\\Pictures\\Camera\\OEM\\PictureResolution");

// Hands the object back through ReleaseEgrelle, the counterpart of CreateEgrelle, instead of
// delete. unique_ptr skips the call for a null pointer.
struct EgrelleDeleter
{
    void operator()(IEgrelle* egrelle) const { ReleaseEgrelle(egrelle); }
};
using EgrellePtr = std::unique_ptr<IEgrelle, EgrelleDeleter>;

void writeCamera(const TempDeviceRoot& root, const QByteArray& lines)
{
    root.writeFile(QStringLiteral("devices/camera.ini"), "[camera]\n" + lines);
}

// The size identify reports, or an empty size when the file is not an image it reads.
QSize identifiedSize(const QString& path)
{
    QProcess identify;
    identify.start(QStringLiteral("identify"),
                   {QStringLiteral("-format"), QStringLiteral("%m %w %h"), path});
    // -1 waits without a time limit. A program that cannot be started also makes this false, so it
    // ends as an empty size too.
    if (!identify.waitForFinished(-1) || identify.exitCode() != 0)
        return QSize();
    // The format prints for example "JPEG 640 480", which splits into exactly three fields; a
    // readable image of another type is refused by the first one.
    const QStringList fields = QString::fromLatin1(identify.readAllStandardOutput()).split(' ');
    if (fields.size() != 3 || fields[0] != QLatin1String("JPEG"))
        return QSize();
    return QSize(fields[1].toInt(), fields[2].toInt());
}

// With withClass false the entry still gets its width and height, so the missing class string is
// the one thing that sets it apart.
void addOemEntry(int key, int width, int height, bool withClass = true)
{
    const QString path = kOemKey + QLatin1Char('\\') + QString::number(key);
    if (withClass)
        platform::writeRegistryString(RegistryRoot::LocalMachine,
                                      path + QStringLiteral("\\PreviewColorFormatCLSID"),
                                      QStringLiteral("IClass"), QStringLiteral("{0}"));
    platform::writeRegistryDword(RegistryRoot::LocalMachine, path, QStringLiteral("Width"), width);
    platform::writeRegistryDword(RegistryRoot::LocalMachine, path, QStringLiteral("Height"),
                                 height);
}

// Three listed sizes in keys 0, 2 and 5; key 1 lacks its colour class and does not count.
void writeOemList(uint32_t userChoice)
{
    platform::writeRegistryDword(RegistryRoot::LocalMachine, kOemKey, QStringLiteral("OptionNum"),
                                 3);
    addOemEntry(0, 640, 480);
    // If key 1 counted, the third entry would be key 2 with 1280x960, not key 5 with 320x240; the
    // case for userChoice 2 depends on that difference.
    addOemEntry(1, 2048, 1536, false);
    addOemEntry(2, 1280, 960);
    addOemEntry(5, 320, 240);
    platform::writeRegistryDword(RegistryRoot::CurrentUser,
                                 QStringLiteral("Software\\Microsoft\\Pictures\\Camera\\USER"),
                                 QStringLiteral("Resolution"), userChoice);
}

class EgrelleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the body from running, so without identify the whole fixture is
        // skipped, including tests that never measure a still.
        if (QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty())
            GTEST_SKIP() << "identify (imagemagick) is not installed";
    }

public:
    // Public because the lambdas in the case table call it from outside the class. TakeStill is
    // expected to give 0 here, as it is in the tests where no file appears, so the proof of
    // success is the measured file and not the return value.
    QSize stillSizeTaken(IEgrelle& egrelle)
    {
        const QString path = m_root.filePath(QStringLiteral("still.jpg"));
        // Callers reuse this path, and an older still must not pass for a new one.
        QFile::remove(path);
        EXPECT_EQ(egrelle.TakeStill(path), 0);
        return identifiedSize(path);
    }

protected:
    TempDeviceRoot m_root;
};

struct EgrelleCase
{
    const char* name;
    QByteArray camera;
    std::function<void(IEgrelle&, EgrelleTest&)> check;
};

} // namespace

TEST_F(EgrelleTest, CasesOverTheSimulatedCamera)
{
    const QByteArray stills = "stills=1600x1200, 1280x960, 640x480, 320x240\n";
    const std::vector<EgrelleCase> cases = {
        {"unknown still size gives 0 and keeps the format", stills,
         [](IEgrelle& egrelle, EgrelleTest& test) {
             EXPECT_EQ(egrelle.SetStillResolution(640, 480), 1);
             // 1024x768 is not listed. The refusal must leave the earlier choice in force, which
             // the still taken next confirms.
             EXPECT_EQ(egrelle.SetStillResolution(1024, 768), 0);
             EXPECT_EQ(test.stillSizeTaken(egrelle), QSize(640, 480));
         }},
        {"still capabilities as the driver lists them", "stills=1600x1200, 640x-480\n",
         [](IEgrelle& egrelle, EgrelleTest&) {
             ASSERT_EQ(egrelle.GetStillCapCount(), 2);
             int width = -1, height = -1;
             // The negative height is passed on unchanged, yet the request for 640x480 below still
             // matches this entry, so the comparison disregards the sign.
             egrelle.GetStillCap(1, &width, &height);
             EXPECT_EQ(QSize(width, height), QSize(640, -480));
             // Index 2 is one past the end of two entries; the outputs must be overwritten with 0,
             // not left at 640 and -480.
             egrelle.GetStillCap(2, &width, &height);
             EXPECT_EQ(QSize(width, height), QSize(0, 0));
             EXPECT_EQ(egrelle.SetStillResolution(640, 480), 1);
         }},
        {"1600x1200 against 640x480, 320x240, 800x480 sets 640x480",
         "previews=640x480, 320x240, 800x480\n",
         [](IEgrelle& egrelle, EgrelleTest&) {
             // 640x480 and 320x240 share the 4:3 shape of 1600x1200, while 800x480 is 5:3 and
             // loses although it is wider. Of the two that fit, the larger is expected, and the
             // caller's variables receive it.
             int width = 1600, height = 1200;
             EXPECT_EQ(egrelle.SetPreviewFormat(&width, &height), 1);
             EXPECT_EQ(QSize(width, height), QSize(640, 480));
         }},
        {"100x75 against 640x480 gives 0", "previews=640x480\n",
         [](IEgrelle& egrelle, EgrelleTest&) {
             // 100x75 is 4:3 as well, but smaller than the only preview size. The call fails and
             // must leave the caller's values alone.
             int width = 100, height = 75;
             EXPECT_EQ(egrelle.SetPreviewFormat(&width, &height), 0);
             EXPECT_EQ(QSize(width, height), QSize(100, 75));
         }},
        {"OptionNum 3 over keys 0, 2, 5: Resolution 7 picks entry 0", stills,
         [](IEgrelle& egrelle, EgrelleTest& test) {
             writeOemList(7);
             // 1600x1200 is missing from the registry list, so the user's choice decides. 7 lies
             // beyond the three entries and falls back to entry 0, 640x480.
             int width = 1600, height = 1200;
             EXPECT_EQ(egrelle.SetStillResolutionFromOem(&width, &height), 1);
             EXPECT_EQ(QSize(width, height), QSize(640, 480));
             EXPECT_EQ(test.stillSizeTaken(egrelle), QSize(640, 480));
         }},
        {"OptionNum 3 over keys 0, 2, 5: the third entry is key 5", stills,
         [](IEgrelle& egrelle, EgrelleTest&) {
             // The choice counts from zero over the entries that are valid, not over key numbers:
             // 0 is key 0, 1 is key 2, 2 is key 5.
             writeOemList(2);
             int width = 1600, height = 1200;
             EXPECT_EQ(egrelle.SetStillResolutionFromOem(&width, &height), 1);
             EXPECT_EQ(QSize(width, height), QSize(320, 240));
         }},
        {"a listed size stays", stills,
         [](IEgrelle& egrelle, EgrelleTest&) {
             writeOemList(0);
             // Choice 0 would give 640x480, but 1280x960 is itself in the registry list under key
             // 2, so the stored choice is not applied.
             int width = 1280, height = 960;
             EXPECT_EQ(egrelle.SetStillResolutionFromOem(&width, &height), 1);
             EXPECT_EQ(QSize(width, height), QSize(1280, 960));
         }},
        {"zoom and focus reach the camera", "zoom=10, 100, 10, 20\nfocus=-5\n",
         [](IEgrelle& egrelle, EgrelleTest&) {
             int minimum = 0, maximum = 0, step = 0, defaultValue = 0;
             egrelle.GetZoomRange(&minimum, &maximum, &step, &defaultValue);
             EXPECT_EQ(QVector<int>({minimum, maximum, step, defaultValue}),
                       QVector<int>({10, 100, 10, 20}));
             EXPECT_EQ(egrelle.SetZoom(50), 0);
             // SetZoom gives 0 here and also before Init, so reading the value back is what shows
             // that it took effect.
             EXPECT_EQ(egrelle.GetZoom(), 50);
             EXPECT_LT(egrelle.AutoFocus(), 0);
         }},
    };
    // Each case gets its own root and object, so a chosen size cannot leak into the next. The
    // object is declared after the root and therefore released first.
    for (const EgrelleCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TempDeviceRoot root;
        writeCamera(root, testCase.camera);
        EgrellePtr egrelle(CreateEgrelle());
        ASSERT_EQ(egrelle->Init(), 1);
        testCase.check(*egrelle, *this);
    }
}

TEST_F(EgrelleTest, EverythingGivesZeroBeforeInit)
{
    // The settings describe a complete working camera, so the zeros below come from the missing
    // Init alone.
    writeCamera(m_root, "stills=640x480\npreviews=640x480\nzoom=10, 100, 10, 20\n");
    EgrellePtr egrelle(CreateEgrelle());
    QWidget owner;
    const QRect rect(0, 0, 64, 48);
    int width = 640, height = 480;
    EXPECT_EQ(egrelle->IsInit(), 0);
    EXPECT_EQ(egrelle->StartPreview(&owner, &rect), 0);
    egrelle->StopPreview();
    egrelle->Run();
    const QString path = m_root.filePath(QStringLiteral("before.jpg"));
    EXPECT_EQ(egrelle->TakeStill(path), 0);
    // TakeStill gives 0 for a written still as well, so only the absent file shows that nothing
    // happened.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(egrelle->GetStillCapCount(), 0);
    EXPECT_EQ(egrelle->SetStillResolution(640, 480), 0);
    EXPECT_EQ(egrelle->SetStillResolutionFromOem(&width, &height), 0);
    EXPECT_EQ(egrelle->SetPreviewFormat(&width, &height), 0);
    EXPECT_EQ(QSize(width, height), QSize(640, 480));
    EXPECT_EQ(egrelle->AutoFocus(), 0);
    EXPECT_EQ(egrelle->SetZoom(50), 0);
    EXPECT_EQ(egrelle->GetZoom(), 0);
    // The refused StartPreview must not have left a preview widget behind in the owner.
    EXPECT_TRUE(owner.findChildren<QWidget*>().isEmpty());
}

TEST_F(EgrelleTest, InitFailsWithoutACamera)
{
    writeCamera(m_root, "stills=640x480\nfail=init\n");
    EgrellePtr egrelle(CreateEgrelle());
    EXPECT_EQ(egrelle->Init(), 0);
    EXPECT_EQ(egrelle->IsInit(), 0);
}

TEST_F(EgrelleTest, TakeStillWritesAJpegOfTheChosenSize)
{
    writeCamera(m_root, "stills=1600x1200, 800x600\n");
    EgrellePtr egrelle(CreateEgrelle());
    ASSERT_EQ(egrelle->Init(), 1);
    // Both sizes run on one object after a single Init, so a later choice has to replace the
    // earlier one.
    for (const QSize& size : {QSize(800, 600), QSize(1600, 1200)}) {
        ASSERT_EQ(egrelle->SetStillResolution(size.width(), size.height()), 1);
        EXPECT_EQ(stillSizeTaken(*egrelle), size);
    }
}

TEST_F(EgrelleTest, PreviewDrawsFramesInsideTheRectangle)
{
    writeCamera(m_root, "stills=640x480\npreviews=640x480\n");
    EgrellePtr egrelle(CreateEgrelle());
    ASSERT_EQ(egrelle->Init(), 1);
    QWidget owner;
    owner.resize(240, 196);
    owner.setStyleSheet(QStringLiteral("background: black"));
    owner.setAttribute(Qt::WA_StyledBackground);
    // The rectangle covers rows 8 to 187 of a 196-row owner, leaving 8 rows free above and below.
    // The probes at rows 4 and 192 fall in those strips and must stay black; row 100 lies inside.
    // 240x180 has the 4:3 shape of the preview size.
    const QRect rect(0, 8, 240, 180);
    ASSERT_EQ(egrelle->StartPreview(&owner, &rect), 1);
    const QImage shot = owner.grab().toImage();
    EXPECT_EQ(shot.pixelColor(120, 100), QColor(40, 120, 200));
    EXPECT_EQ(shot.pixelColor(120, 4), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(120, 192), QColor(Qt::black));
}

TEST_F(EgrelleTest, StillSlowerThanTheWaitLeavesNoFile)
{
    // The first camera answers after 5001 ms, which has to stay longer than TakeStill is willing
    // to wait; the second fails outright. Both must end the same way.
    for (const QByteArray& camera : {QByteArray("stills=640x480\nstillDelayMs=5001\n"),
                                     QByteArray("stills=640x480\nfail=still\n")}) {
        SCOPED_TRACE(camera.constData());
        writeCamera(m_root, camera);
        EgrellePtr egrelle(CreateEgrelle());
        ASSERT_EQ(egrelle->Init(), 1);
        const QString path = m_root.filePath(QStringLiteral("slow.jpg"));
        EXPECT_EQ(egrelle->TakeStill(path), 0);
        EXPECT_FALSE(QFile::exists(path));
        // The pattern also catches partial or temporary files whose names start with the target's
        // base name.
        EXPECT_TRUE(QDir(m_root.path()).entryList({QStringLiteral("slow*")}).isEmpty());
    }
}

} // namespace EgrelleTest_cpp
