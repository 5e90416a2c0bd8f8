// Numbers typed through the input page: a text that is not a number, or lies outside the field's
// limits, is refused with a message naming the limits, and the stored value stays.

#include "AttributesFixture.h"
#include "app/collect/CPfrmProperty.h"
#include "app/shell/CPfrmRecordSet.h"
#include "featurelib/AttributeNumber.h"
#include "framework/core/CPAppSettings.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMyLineEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace sondrix::test::NumberRefusalTest_cpp {
namespace {

// Puts bad and good number texts into one field on each of two pages and checks both the message
// shown and the value stored. Every field meets every case: the page is opened afresh, the stored
// and shown values are noted, the text goes through the input page, and the page is left before
// the stored value is read again. One harness serves the whole run, so what one case stores is
// what the next one starts from. The accepted case therefore stands last, and the refused ones run
// against the field's starting value.
constexpr int kDataId = 9;
constexpr int kAttributePage = 255;
constexpr int kAcquisitionPage = 212;

// A point feature type "Well" with the attribute Depth: a number of precision 1 from 0 to 100.
struct WellType
{
    // The feature comes first because the id it yields in featureId ties Depth to it. A failed
    // EXPECT_TRUE does not stop the constructor, so the ids may still be 0 afterwards.
    explicit WellType(CPProject& project)
    {
        cpFeatureLibMgr& libs = project.GetLibMgr();
        FeaturePoint style;
        EXPECT_TRUE(
            libs.insertPtFeature(style, QStringLiteral("Well"), project.GetCurLibID(), featureId));
        AttributeNumber depth;
        depth.m_precision = 1;
        depth.m_minVal = 0;
        depth.m_maxVal = 100;
        EXPECT_TRUE(libs.insertNumProperty(depth, QStringLiteral("Depth"), featureId, depthId, 0));
    }
    int featureId = 0;
    int depthId = 0;
};

CPInputDialog* inputPage()
{
    return g_MainFrm ? g_MainFrm->GetMyKeyBoard() : nullptr;
}

// Taps the field, types the text on the input page and presses its OK; the message shown, if any.
QString typeThroughInputPage(QLineEdit* field, const QString& text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    // The placeholder text returned here equals neither a refusal nor the empty string, so a
    // missing input page fails refused and accepted cases alike.
    CPInputDialog* input = inputPage();
    if (!input || !PageHarness::waitFor([&] { return input->isVisible(); }))
        return QStringLiteral("<no input page>");
    input->LineEdit()->setText(text);
    // Made before OK is pressed, so it is already in place if a message comes up while the click
    // is still being handled.
    BoxCloser closer;
    QTest::mouseClick(input->OkButton(), Qt::LeftButton);
    // Either outcome ends the wait: a message for a refused text, a hidden input page for an
    // accepted one.
    PageHarness::waitFor([&] { return !closer.seen.isEmpty() || !input->isVisible(); });
    // After a refusal the input page can still be open; Cancel closes it so that the page beneath
    // can be used again.
    if (input->isVisible())
        QTest::mouseClick(input->CancelButton(), Qt::LeftButton);
    PageHarness::waitFor([&] { return !input->isVisible(); });
    return closer.seen;
}

struct Field
{
    const char* name;
    int page;
    std::function<QLineEdit*(CPFormBase&)> edit;
    std::function<QString(AttributesHarness&)> stored; // read after the page is left
    QString refusal;
};

struct Case
{
    const char* name;
    const char* typed;
    bool refused;
};

TEST(NumberRefusalTest, BadNumbersAreRefusedWithTheirLimitsAndChangeNothing)
{
    if (!AttributesHarness::hasSqlite3())
        GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps installs it)";
    AttributesHarness h(QSize(480, 640), [](PageHarness& harness) {
        harness.registerPage(kAcquisitionPage, [] { return new CPfrmRecordSet(); });
    });
    WellType well(h.project());
    // Starts Depth at 42.0, inside its limits, so a refused text has a real value to leave
    // unchanged.
    h.sqlite(QStringLiteral("insert into ATTR_VALUE(VALUE,ATTR_TYPE_ID,Gis_Data_ID,idx) "
                            "values('42.0',%1,%2,0);")
                 .arg(well.depthId)
                 .arg(kDataId));

    const Field fields[] = {
        {"attribute Depth", kAttributePage,
         [](CPFormBase& page) {
             auto* table = static_cast<CPfrmProperty&>(page).table();
             return qobject_cast<QLineEdit*>(table->cellWidget(0, 1));
         },
         [&](AttributesHarness& harness) {
             // Several rows would be joined as "42.0|50", so an extra row also counts as a change.
             return harness
                 .sqlite(QStringLiteral("select VALUE from ATTR_VALUE where Gis_Data_ID=%1")
                             .arg(kDataId))
                 .join(QLatin1Char('|'));
         },
         QStringLiteral("Not accepted: enter a number from 0.0 to 100.0.")},
        {"acquisition Dist. Interval", kAcquisitionPage,
         [](CPFormBase& page) {
             auto* combo = page.findChild<QComboBox*>(QStringLiteral("disParaCombo"));
             // An editable combo box has a line edit; otherwise this is null and the test stops at
             // its ASSERT_NE.
             return combo ? combo->lineEdit() : nullptr;
         },
         [](AttributesHarness& harness) {
             return QString::number(harness.harness().document().GetSettings().GetGisDisPara());
         },
         QStringLiteral("Not accepted: enter a number from 1 to 10000.")},
    };
    // The texts suit both ranges: 25000 is above 100 and 10000, -5 is below 0 and 1, and 50 lies
    // within both.
    const Case cases[] = {
        {"two points and a sign", "12.5.3-", true},
        {"empty", "", true},
        {"above the limit", "25000", true},
        {"below the limit", "-5", true},
        {"letters", "abc", true},
        {"inside the limits", "50", false},
    };
    for (const Field& field : fields) {
        const auto openField = [&]() -> QLineEdit* {
            // The attribute page is told which object to show before it opens.
            if (field.page == kAttributePage)
                CPfrmProperty::SetPropertySource(4, kDataId, well.featureId);
            CPFormBase* page = h.open(field.page);
            return page ? field.edit(*page) : nullptr;
        };
        const auto leave = [&] {
            CPFormBase* page = h.frame().GetCurrentView();
            auto* back = page ? page->findChild<QPushButton*>(field.page == kAttributePage
                                                                  ? QStringLiteral("returnpushBtn")
                                                                  : QStringLiteral("backBtn"))
                              : nullptr;
            // A failed assertion here returns from the lambda only; the test itself carries on.
            ASSERT_NE(back, nullptr) << field.name;
            QTest::mouseClick(back, Qt::LeftButton);
            ASSERT_TRUE(AttributesHarness::settle());
        };
        for (const Case& c : cases) {
            const std::string row = std::string(field.name) + ", " + c.name;
            QLineEdit* edit = openField();
            ASSERT_NE(edit, nullptr) << row;
            const QString before = field.stored(h);
            const QString shown = edit->text();
            const QString message = typeThroughInputPage(edit, QString::fromLatin1(c.typed));
            if (c.refused) {
                EXPECT_EQ(message, field.refusal) << row;
                EXPECT_EQ(edit->text(), shown) << row << ": the field keeps its value";
            } else {
                EXPECT_EQ(message, QString()) << row;
            }
            leave();
            const QString after = field.stored(h);
            // The accepted value is compared as a number, so "50" and "50.0" both pass.
            if (c.refused)
                EXPECT_EQ(after, before) << row << ": the stored value is unchanged";
            else
                EXPECT_EQ(after.toDouble(), 50.0) << row;
        }
    }
}

} // namespace
} // namespace sondrix::test::NumberRefusalTest_cpp
