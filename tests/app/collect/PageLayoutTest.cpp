// The three recording pages at both screen sizes: page and bottom button sizes, the style
// sample, and a grab for a person to look at.

#include "app/collect/CPLnRecorderFrm.h"
#include "app/collect/CPPgRecorderFrm.h"
#include "app/collect/CPPtRecorderFrm.h"
#include "common/Globe.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "framework/widgets/CPRenderArea.h"
#include "tests/app/collect/CollectPages.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace sondrix::test::PageLayoutTest_cpp {
namespace {

// Pixels within 100 of the colour in every channel: the sample's line is anti-aliased.
int countNear(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) <= 100 &&
                std::abs(pixel.green() - colour.green()) <= 100 &&
                std::abs(pixel.blue() - colour.blue()) <= 100)
                ++count;
        }
    }
    return count;
}

struct LayoutCase
{
    int pageId;
    QSize screen;
};

class PageLayoutTest : public testing::TestWithParam<LayoutCase>
{};

TEST_P(PageLayoutTest, PageButtonsAndSampleTakeTheScaledSizes)
{
    const LayoutCase& c = GetParam();
    CollectPages pages(c.screen);
    pages.open(c.pageId);
    auto* page = pages.page<CPRecorderPage>(c.pageId);
    ASSERT_NE(page, nullptr);
    PageHarness& harness = pages.harness();
    EXPECT_EQ(page->size(), QSize(harness.sx(240), harness.sy(300)));
    for (QPushButton* button : {page->returnButton(), page->menuButton(), page->saveButton()}) {
        EXPECT_EQ(button->size(), QSize(harness.sx(78), harness.sy(37)));
        const QRect onPage(button->mapTo(page, QPoint(0, 0)), button->size());
        EXPECT_TRUE(page->rect().contains(onPage)) << button->objectName().toStdString();
    }
    // The button bar: the point page's form holds it 37 high on the 240 x 320 screen, the line
    // and area pages' forms 40; every page holds it 40 scaled on a larger screen.
    const auto* bar = page->findChild<QFrame*>(QStringLiteral("frame"));
    ASSERT_NE(bar, nullptr);
    const bool designScreen = c.screen == QSize(240, 320);
    EXPECT_EQ(bar->height(), designScreen && c.pageId == 103 ? 37 : harness.sy(40));
    // The height and PDOP row: fixed at 55, 100, 55 and 30 on a larger screen and in the point
    // page's form; the line page's form leaves them free, the area page's holds the two
    // captions at most 65 wide.
    struct RowLabel
    {
        const char* name;
        int width;
        bool caption;
    };
    const RowLabel rowLabels[] = {{"hNameLabel", 55, true},
                                  {"heightLabel", 100, false},
                                  {"precisionNameLabel", 55, true},
                                  {"precisionLabel", 30, false}};
    for (const RowLabel& row : rowLabels) {
        const auto* label = page->findChild<QLabel*>(QLatin1String(row.name));
        ASSERT_NE(label, nullptr) << row.name;
        int minimum = harness.sx(row.width);
        int maximum = minimum;
        if (designScreen && c.pageId != 103) {
            minimum = 0;
            maximum = c.pageId == 105 && row.caption ? 65 : QWIDGETSIZE_MAX;
        }
        EXPECT_EQ(label->minimumWidth(), minimum) << row.name;
        EXPECT_EQ(label->maximumWidth(), maximum) << row.name;
    }
    const QImage shot = harness.grab();
    harness.savePng(shot, QStringLiteral("collect-%1-%2").arg(c.pageId).arg(c.screen.width()));
    // The return button is drawn in its green.
    const QRect back(page->returnButton()->mapTo(&harness.frame(), QPoint(0, 0)),
                     page->returnButton()->size());
    EXPECT_GT(countPixels(shot, back, QColor(47, 125, 50)), back.width() * back.height() / 3);

    // The sample: the line's colour on its zigzag, the area's fill inside its outline.
    QColor colour;
    CPRenderArea* sample = nullptr;
    if (auto* line = qobject_cast<CPLnRecorderFrm*>(page)) {
        sample = line->styleSample();
        colour = Globe::RGBToQColor(pages.ctrl().GetLineRecorder()->GetLine().m_color);
    } else if (auto* area = qobject_cast<CPPgRecorderFrm*>(page)) {
        sample = area->styleSample();
        colour = Globe::RGBToQColor(pages.ctrl().GetPolygonRecorder()->GetPolygon().m_fillColor);
    }
    if (sample) {
        const QRect onScreen(sample->mapTo(&harness.frame(), QPoint(0, 0)), sample->size());
        EXPECT_GT(countNear(shot, onScreen, colour), onScreen.width() / 2)
            << colour.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageLayoutTest,
                         testing::Values(LayoutCase{103, {240, 320}}, LayoutCase{103, {480, 640}},
                                         LayoutCase{104, {240, 320}}, LayoutCase{104, {480, 640}},
                                         LayoutCase{105, {240, 320}}, LayoutCase{105, {480, 640}}),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             return std::to_string(info.param.pageId) + "_" +
                                    std::to_string(info.param.screen.width());
                         });

// The value captions of the line and area pages, in English and in Chinese.
struct Caption
{
    const char* objectName;
    const char* english;
    const char* chinese;
};

const Caption kLineCaptions[] = {{"lengthLabel", "Length:", "长度:"},
                                 {"labelCount", "Points:", "点数:"}};
const Caption kAreaCaptions[] = {{"cirLensLabel", "Perimeter:", "周长:"},
                                 {"labelArea", "Area:", "面积:"},
                                 {"labelCount", "Points:", "点数:"}};

class CaptionLanguageTest : public testing::TestWithParam<LayoutCase>
{};

// A page is built once, in the language of the start; a language chosen later shows on its next
// opening, in the value captions as in the page's other texts, and each caption fits its label.
TEST_P(CaptionLanguageTest, ValueCaptionsTakeTheLanguageChosenLater)
{
    const LayoutCase& c = GetParam();
    CollectPages pages(c.screen);
    CPDocument& doc = pages.doc();
    doc.setLanguageType(LanguageEnglish);
    pages.open(c.pageId);
    auto* page = pages.page<CPRecorderPage>(c.pageId);
    ASSERT_NE(page, nullptr);
    QList<Caption> captions;
    for (const Caption& caption : kLineCaptions) {
        if (c.pageId == 104)
            captions << caption;
    }
    for (const Caption& caption : kAreaCaptions) {
        if (c.pageId == 105)
            captions << caption;
    }
    for (const LanguageType language : {LanguageChinese, LanguageEnglish}) {
        const bool chinese = language == LanguageChinese;
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        doc.setLanguageType(language);
        pages.open(102);
        pages.open(c.pageId);
        for (const Caption& caption : captions) {
            const auto* label = page->findChild<QLabel*>(QLatin1String(caption.objectName));
            ASSERT_NE(label, nullptr) << caption.objectName;
            EXPECT_EQ(label->text(),
                      QString::fromUtf8(chinese ? caption.chinese : caption.english));
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << caption.objectName;
        }
        EXPECT_EQ(page->saveButton()->text(),
                  chinese ? QStringLiteral("保 存") : QStringLiteral("Save"));
        pages.harness().savePng(pages.harness().grab(),
                                QStringLiteral("collect-%1-%2-%3")
                                    .arg(c.pageId)
                                    .arg(c.screen.width())
                                    .arg(chinese ? QStringLiteral("zh") : QStringLiteral("en")));
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, CaptionLanguageTest,
                         testing::Values(LayoutCase{104, {240, 320}}, LayoutCase{104, {480, 640}},
                                         LayoutCase{105, {240, 320}}, LayoutCase{105, {480, 640}}),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             return std::to_string(info.param.pageId) + "_" +
                                    std::to_string(info.param.screen.width());
                         });

} // namespace
} // namespace sondrix::test::PageLayoutTest_cpp
