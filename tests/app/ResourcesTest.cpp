// The resource files: every ":/" path the program's sources name is in the registered pair of
// either screen, and the program's translations are complete.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ResourcesTest_cpp {

namespace {

// Resource paths of files (with an extension) quoted in the sources of these folders.
QSet<QString> quotedResourcePaths(const QStringList& folders)
{
    // The capture leaves out the quotes, so "\":/images/common/back.png\"" in a source yields
    // :/images/common/back.png. A literal without an extension, or one with a character outside
    // the class such as the percent sign of a %1 placeholder, does not match.
    static const QRegularExpression literal(
        QStringLiteral("\"(:/?[A-Za-z0-9_/.-]+\\.[A-Za-z]+)\""));
    // A set keeps one entry for a path that several sources quote, so each path is checked once
    // per pair.
    QSet<QString> paths;
    for (const QString& folder : folders) {
        QDirIterator it(QDir(QStringLiteral(SONDRIX_APP_SOURCE_DIR)).filePath(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // A file that cannot be opened is left out of the scan and does not fail the test by
            // itself.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            auto matches = literal.globalMatch(text);
            while (matches.hasNext())
                paths.insert(matches.next().captured(1));
        }
    }
    return paths;
}

QString assetFile(const char* name)
{
    return QDir(QStringLiteral(SONDRIX_ASSET_DIR_LITERAL)).filePath(QString::fromLatin1(name));
}

TEST(ResourcesTest, EveryQuotedPathIsInBothPairs)
{
    const QSet<QString> paths =
        quotedResourcePaths({QStringLiteral("app"), QStringLiteral("framework")});
    // With no paths found the loops below would check nothing and still pass, so a wrong source
    // folder or a broken pattern has to stop the test here.
    ASSERT_GT(paths.size(), 30);
    const std::pair<const char*, const char*> pairs[] = {
        {"app_Sondrix.rcc", "style_Q418.rcc"}, {"app_Sondrix_Q426.rcc", "style_Q426.rcc"}};
    // Both files of a pair are unregistered before the next pair is loaded. Otherwise a path
    // lacking in the second pair would still be found in the first.
    for (const auto& [app, style] : pairs) {
        ASSERT_TRUE(QResource::registerResource(assetFile(app))) << app;
        ASSERT_TRUE(QResource::registerResource(assetFile(style))) << style;
        for (const QString& path : paths)
            EXPECT_TRUE(QFile::exists(path)) << app << ": " << path.toStdString();
        QResource::unregisterResource(assetFile(app));
        QResource::unregisterResource(assetFile(style));
    }
}

TEST(ResourcesTest, LargePicturesDoubleExactlyInTheSecondPair)
{
    const char* const pictures[] = {":/images/main/sondrix/giscj.png", ":/images/common/back.png",
                                    ":/images/tool/sondrix/track_en.png"};
    // The same paths name the pictures in either file, so the sizes must be read while the first
    // file is registered and kept for comparison after the swap.
    QList<QSize> small;
    ASSERT_TRUE(QResource::registerResource(assetFile("app_Sondrix.rcc")));
    for (const char* path : pictures)
        small.append(QImage(QString::fromLatin1(path)).size());
    QResource::unregisterResource(assetFile("app_Sondrix.rcc"));
    ASSERT_TRUE(QResource::registerResource(assetFile("app_Sondrix_Q426.rcc")));
    // The back picture, for example, is 41 by 41 in the first file and must be 82 by 82 here.
    for (int i = 0; i < small.size(); ++i)
        EXPECT_EQ(QImage(QString::fromLatin1(pictures[i])).size(), small.at(i) * 2) << pictures[i];
    QResource::unregisterResource(assetFile("app_Sondrix_Q426.rcc"));
    // A picture that fails to load has size 0 by 0, which doubled is still 0 by 0, so the loop
    // above would accept one missing from both files. These fixed sizes rule that out.
    EXPECT_EQ(small.at(0), QSize(160, 100));
    EXPECT_EQ(small.at(1), QSize(41, 41));
    EXPECT_EQ(small.at(2), QSize(160, 80));
}

TEST(ResourcesTest, ProgramTranslationsHaveNothingUnfinished)
{
    QTemporaryDir out;
    for (const char* name : {"app_zh.ts", "app_EN.ts"}) {
        QProcess lrelease;
        // Warnings and the summary may come on different channels; merging them lets one readAll()
        // return the whole report.
        lrelease.setProcessChannelMode(QProcess::MergedChannels);
        lrelease.start(QStringLiteral(SONDRIX_LRELEASE),
                       {QDir(QStringLiteral(SONDRIX_APP_SOURCE_DIR))
                            .filePath(QStringLiteral("app/translations/") + QLatin1String(name)),
                        QStringLiteral("-qm"), out.filePath(QStringLiteral("out.qm"))});
        // The value -1 waits without a time limit. The call returns false when the tool could not
        // be started, which ends the test before an empty report is judged.
        ASSERT_TRUE(lrelease.waitForFinished(-1));
        const QString report = QString::fromUtf8(lrelease.readAll());
        EXPECT_EQ(lrelease.exitCode(), 0) << report.toStdString();
        // The leading space matters: without it "10 unfinished" would also contain the text looked
        // for.
        EXPECT_TRUE(report.contains(QStringLiteral(" 0 unfinished")))
            << name << report.toStdString();
        EXPECT_FALSE(report.contains(QStringLiteral("Ignored"))) << name << report.toStdString();
    }
}

// Every text the sources hand to tr() or translate() has its English: lupdate, run over a
// library's sources into a copy of its English file, adds no unfinished entry.
TEST(ResourcesTest, EnglishTranslationsCoverEveryTextOfTheSources)
{
    struct Case
    {
        // Both paths are relative to the source directory: the folder lupdate scans and the
        // translation file that belongs to it.
        const char* sources;
        const char* file;
    };
    const Case cases[] = {{"app", "app/translations/app_EN.ts"},
                          {"framework", "framework/translations/Kelvane_en.ts"},
                          {"projectdb", "projectdb/translations/morvask_en.ts"}};
    const QDir top(QStringLiteral(SONDRIX_APP_SOURCE_DIR));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir out;
        // lupdate rewrites the file it is given, so it works on a copy and the source tree stays
        // as it is. Each case has its own temporary folder, since QFile::copy refuses to overwrite
        // an existing file.
        const QString copy = out.filePath(QStringLiteral("copy.ts"));
        ASSERT_TRUE(QFile::copy(top.filePath(QLatin1String(c.file)), copy));
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(SONDRIX_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-locations"),
                       QStringLiteral("none"), top.filePath(QLatin1String(c.sources)),
                       QStringLiteral("-ts"), copy});
        ASSERT_TRUE(lupdate.waitForFinished(-1));
        // A failed run could leave the copy unchanged, which would then look complete, so the exit
        // code is settled before the file is read.
        ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();
        QFile updated(copy);
        ASSERT_TRUE(updated.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(updated.readAll());
        // The capture is the source text of an entry whose translation is marked unfinished.
        // Stopping at the next "<" keeps it inside one element, as a "<" within the text is
        // escaped in XML.
        static const QRegularExpression unfinished(
            QStringLiteral("<source>([^<]*)</source>\\s*<translation type=\"unfinished\""));
        // The texts are gathered first so that one failure names all those found for the file.
        QStringList missing;
        for (auto it = unfinished.globalMatch(text); it.hasNext();)
            missing << it.next().captured(1);
        EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(" | ")).toStdString();
    }
}

} // namespace

} // namespace ResourcesTest_cpp
