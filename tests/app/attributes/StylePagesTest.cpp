/*
 * Runs the line style page (107) and the area style page (108) at two screen sizes. Each test
 * fetches the page object, presets its style fields as an opener would, opens it and leaves by the
 * back button, reading the fields when the update signal comes. A first pass touches nothing and
 * expects the preset values back, though their colours are not in the list. A second pass picks
 * entries and also checks the pixels of the preview. The presets must be in place before the page
 * is opened.
 */
#include "AttributesFixture.h"
#include "app/collect/CPfrmLineIcon.h"
#include "app/collect/CPfrmPolygonIcon.h"
#include "common/Globe.h"
#include "framework/widgets/CPRenderArea.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace sondrix::test::StylePagesTest_cpp {
namespace {

// As an opener keeps a line style: "colour word;width;pen style".
QString stylesText(const QColor& colour, int width, int penStyle)
{
    // Pure red, width 3 and a dotted pen give "255;3;3", as red sits in the low byte of the colour
    // word and Qt::DotLine is 3.
    return QStringLiteral("%1;%2;%3").arg(Globe::QColorToRGB(colour)).arg(width).arg(penStyle);
}

// Gives -1 for a text the combo does not hold. Passing that to setCurrentIndex clears the
// selection, so a wrong label shows up in the later checks.
int indexOf(const QComboBox& combo, const QString& text)
{
    return combo.findText(text);
}

class StylePages : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override { h = std::make_unique<AttributesHarness>(GetParam()); }
    void TearDown() override { h.reset(); }

    // Registers the page type and asks the page manager for the object without showing it, so that
    // a test can fill its fields first. The result is null if the manager returns another type.
    template <class Page>
    Page* fetch(int id)
    {
        h->harness().registerPage(id, [] { return new Page(); });
        return qobject_cast<Page*>(h->frame().getPageMgr().GetPageFromType(id));
    }

    QString suffix() const
    {
        return QStringLiteral("%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }

    std::unique_ptr<AttributesHarness> h;
};

TEST_P(StylePages, LineStyleOffTheListComesBackUnchangedAndAChoiceIsTaken)
{
    const QColor odd = Globe::RGBToQColor(0x00336699);
    for (const bool pick : {false, true}) {
        CPfrmLineIcon* page = fetch<CPfrmLineIcon>(107);
        ASSERT_NE(page, nullptr);
        page->m_color = odd;
        page->m_penWidth = 5;
        page->m_penStyle = 0;
        QString received;
        QObject::connect(page, &CPfrmLineIcon::lineUpdate, [&] {
            auto* current = qobject_cast<CPfrmLineIcon*>(h->frame().GetCurrentView());
            ASSERT_NE(current, nullptr) << "the page is still current when it reports";
            received = stylesText(current->m_color, current->m_penWidth, current->m_penStyle);
        });
        // The opened page must be the very object that was preset and connected above; with a
        // second instance the checks below would say nothing.
        ASSERT_EQ(h->open(107), page);
        if (pick) {
            page->colourCombo()->setCurrentIndex(indexOf(*page->colourCombo(), "Red"));
            page->widthCombo()->setCurrentIndex(indexOf(*page->widthCombo(), "3"));
            page->typeCombo()->setCurrentIndex(indexOf(*page->typeCombo(), "Dot"));
            // Lets pending events run before the preview is grabbed.
            QTest::qWait(1);
            const QImage sample = page->sample()->grab().toImage();
            // A dotted zigzag: count the pixels of the colour along its middle stroke.
            const QPointF* zigzag = page->sample()->linePoints();
            // The stroke may run up or to the left, which would give a rectangle of negative size;
            // normalized() turns it round.
            const QRect stroke = QRectF(zigzag[1], zigzag[2]).normalized().toRect();
            EXPECT_GT(countPixels(sample, stroke, QColor(255, 0, 0)), 3) << suffix().toStdString();
            // No pixel of the old colour may remain anywhere in the preview.
            EXPECT_EQ(countPixels(sample, sample.rect(), odd), 0);
            h->harness().savePng(h->harness().grab(), "line-style-" + suffix());
        } else {
            // Sixteen listed colours take the indexes 0 to 15, so the extra one is at 16.
            EXPECT_EQ(page->colourCombo()->count(), 17) << "the odd colour is an extra entry";
            EXPECT_EQ(page->colourCombo()->currentIndex(), 16);
        }
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        ASSERT_TRUE(AttributesHarness::settle());
        EXPECT_EQ(h->currentId(), 101);
        EXPECT_EQ(received, pick ? QStringLiteral("255;3;3") : stylesText(odd, 5, 0));
    }
}

TEST_P(StylePages, AreaStyleKeepsOddValuesAndFillsWithTheChosenColour)
{
    const QColor odd = Globe::RGBToQColor(0x00336699);
    const QColor oddFill = Globe::RGBToQColor(0x00123456);
    for (const bool pick : {false, true}) {
        CPfrmPolygonIcon* page = fetch<CPfrmPolygonIcon>(108);
        ASSERT_NE(page, nullptr);
        page->m_lineColor = odd;
        page->m_fillColor = oddFill;
        page->m_penWidth = 5;
        page->m_penStyle = 0;
        QColor line, fill;
        // Start values that no pass expects: if the signal never came, style would be -1 and not
        // 0, width would be 0, and both colours would be invalid.
        int width = 0, style = -1;
        QObject::connect(page, &CPfrmPolygonIcon::PolygonUpdate, [&] {
            line = page->m_lineColor;
            fill = page->m_fillColor;
            width = page->m_penWidth;
            style = page->m_penStyle;
        });
        ASSERT_EQ(h->open(108), page);
        if (pick) {
            page->colourCombo()->setCurrentIndex(indexOf(*page->colourCombo(), "Red"));
            page->widthCombo()->setCurrentIndex(indexOf(*page->widthCombo(), "2"));
            page->typeCombo()->setCurrentIndex(indexOf(*page->typeCombo(), "Dash"));
            page->fillCombo()->setCurrentIndex(indexOf(*page->fillCombo(), "Blue"));
            QTest::qWait(1);
            const QImage sample = page->sample()->grab().toImage();
            // Multiplying before dividing matters in integers, as 2 / 3 alone would be 0. A
            // preview of 90 by 40 is probed at (60, 30), which has to lie inside the filled area.
            const QPoint inside(sample.width() * 2 / 3, sample.height() * 3 / 4);
            EXPECT_EQ(sample.pixelColor(inside), QColor(0, 0, 255)) << suffix().toStdString();
            h->harness().savePng(h->harness().grab(), "area-style-" + suffix());
        }
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        ASSERT_TRUE(AttributesHarness::settle());
        EXPECT_EQ(line, pick ? QColor(255, 0, 0) : odd);
        EXPECT_EQ(fill, pick ? QColor(0, 0, 255) : oddFill);
        EXPECT_EQ(width, pick ? 2 : 5);
        EXPECT_EQ(style, pick ? int(Qt::DashLine) : 0);
    }
}

// Test names may hold only letters, digits and underscores, so the size is written like s240x320.
INSTANTIATE_TEST_SUITE_P(Screens, StylePages, ::testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return "s" + std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace
} // namespace sondrix::test::StylePagesTest_cpp
