// The attribute list (198), attribute edit (199) and menu tree editor (200) pages in the page
// harness: text typed on the input page, rows checked on Lib.dat with sqlite3.

#include "app/libedit/LibEditWords.h"
#include "app/libedit/featurePropertyListFrm.h"
#include "app/libedit/modifyFeatureFrm.h"
#include "app/libedit/modifyFeaturePropertyFrm.h"
#include "app/libedit/modifyMenuPropertyFrm.h"
#include "featurelib/AttribMenuProxy.h"
#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"
#include "featurelib/FeatureStyles.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "platform/DevicePaths.h"
#include "platform/Text.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"
#include "tests/app/libedit/LibEditDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <memory>

#include <gtest/gtest.h>

namespace AttributePagesTest_cpp {

using namespace sondrix::test;

namespace {

// Names the four number fields by value, so a case table can be built before any page exists.
// fieldOf turns a value into the widget of the page at hand.
enum class Field
{
    Accuracy,
    Default,
    Min,
    Max
};

// Each test calls open() first; harness and driver are null until then. The helpers drive the
// pages through their widgets and signals, while query() reads the database file itself, so a test
// can compare what a page shows with what was really written.
class AttributePages : public testing::Test
{
protected:
    // Starts the frame on the given screen size and stores one library "Roads" with one point
    // feature "Well", whose id lands in featureId. It returns void because the ASSERT macros leave
    // the function with a plain return.
    void open(const QSize& screen = QSize(240, 320))
    {
        // The pages are registered before start() and the driver is built last, since it works on
        // the running harness.
        harness = std::make_unique<PageHarness>(screenOf(screen));
        registerLibEditPages(*harness);
        harness->start(101);
        driver = std::make_unique<LibEditDriver>(*harness);
        int id = 0;
        ASSERT_TRUE(libs().createLib(QStringLiteral("Roads"), id));
        // Set by hand, because the tests go straight to page 197 without passing a page where a
        // library is chosen.
        modifyLibFrmWords::m_iCurLibId = id;
        FeaturePoint point;
        point.m_icon = 7;
        ASSERT_TRUE(libs().insertPtFeature(point, QStringLiteral("Well"), id, featureId));
    }
    // The driver goes before the harness it refers to. The page contexts are static and outlive
    // the harness, so they are put back to their empty state here; otherwise the next test in the
    // same process would start inside the lists and edits of this one.
    void TearDown() override
    {
        driver.reset();
        harness.reset();
        featurePropertyListFrmWords::m_curPropertyList = PropertyListContext();
        featurePropertyListFrmWords::m_propertyListStack.clear();
        modifyFeaturePropertyFrmWords::m_editContext = PropertyEditContext();
        modifyFeaturePropertyFrmWords::m_editStack.clear();
        modifyFeaturePropertyFrmWords::m_bReload = false;
        modifyFeatureFrmWords::m_iEditFeatureId = 0;
        modifyLibFrmWords::m_iCurLibId = 0;
    }

    cpFeatureLibMgr& libs() { return harness->document().GetFeatureLibMgr(); }
    QString libDb()
    {
        // The path in the settings is resolved first, because the sqlite3 tool needs the real
        // file.
        return platform::resolvePath(harness->document().GetSettings().GetLibDbPath());
    }
    // The answer comes as text with the columns joined by "|", so expected values are written the
    // same way, for example "12|default:abcde;length:5". A query without a row gives an empty
    // text.
    QString query(const QString& sql) { return sqlite(libDb(), sql); }
    QString rowCount()
    {
        // Group members count too, as they carry the same feature type: a group with two members
        // makes "3".
        return query(QStringLiteral("select count(*) from ATTR_TYPE where FEATURE_TYPE_ID = %1")
                         .arg(featureId));
    }
    // "ID|Type|Styles|Group_ID" of the row with that name.
    QString rowNamed(const QString& name)
    {
        // The name goes between single quotes as it is, so it may not hold a quote itself.
        return query(QStringLiteral("select ID, Type, Styles, Group_ID from ATTR_TYPE where "
                                    "Name = '%1'")
                         .arg(name));
    }
    // Gives 0 when no row has the name, because toInt() turns an empty text into 0.
    int idNamed(const QString& name)
    {
        return query(QStringLiteral("select ID from ATTR_TYPE where Name = '%1'").arg(name))
            .toInt();
    }

    // Stores a number attribute through the library manager, past the pages. The range is left as
    // AttributeNumber sets it. Call it before openList() if the attribute has to be listed: a row
    // stored later does not appear in the list already shown.
    int storeNumber(const QString& name, int precision, double defaultValue)
    {
        AttributeNumber number;
        number.m_precision = precision;
        number.m_defaultVal = defaultValue;
        int id = 0;
        // EXPECT instead of ASSERT, because the function returns a value and ASSERT could not
        // leave it.
        EXPECT_TRUE(libs().insertNumProperty(number, name, featureId, id, 0));
        return id;
    }

    // Page 198 as the feature edit page opens it for the feature type.
    featurePropertyListFrm* openList()
    {
        // Both words are set before the switch, so that page 197 comes up on the existing feature
        // and not on a new one.
        modifyFeatureFrmWords::m_bIsAddFeature = false;
        modifyFeatureFrmWords::m_iEditFeatureId = featureId;
        EXPECT_TRUE(harness->frame().SwitchToView(197, CPPageMgr::SlideRight, false));
        auto* feature = currentPage<modifyFeatureFrm>(*harness);
        if (!feature)
            return nullptr;
        // Calls the handler of the action menu directly with entry 1, the one that leads to page
        // 198, so the popup need not be opened.
        feature->PopMenuClicked(1);
        return currentPage<featurePropertyListFrm>(*harness);
    }
    // Reads the rows of the widget in their shown order. This can differ from m_curPropertyList,
    // which already holds a new template that has not been saved.
    QStringList titles(featurePropertyListFrm* list)
    {
        QStringList out;
        for (int row = 0; row < list->propertyList()->count(); ++row)
            out << list->propertyList()->item(row)->text();
        return out;
    }
    // Pressing the button appends a template to the current property list at once, before anything
    // is saved. Page objects are reused, so the pointer returned may equal one from an earlier
    // call.
    modifyFeaturePropertyFrm* add(featurePropertyListFrm* list)
    {
        QTest::mouseClick(list->addButton(), Qt::LeftButton);
        return currentPage<modifyFeaturePropertyFrm>(*harness);
    }
    // Opens the attribute with exactly this title; a missing or doubled title fails the test. The
    // pointer is null when there is no such row or another page came up.
    modifyFeaturePropertyFrm* edit(featurePropertyListFrm* list, const QString& title)
    {
        const QList<QListWidgetItem*> found =
            list->propertyList()->findItems(title, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << title.toStdString();
        if (found.isEmpty())
            return nullptr;
        // The signal is emitted directly, because whether one click or two activate an item
        // depends on the platform style.
        emit list->propertyList()->itemActivated(found.first());
        return currentPage<modifyFeaturePropertyFrm>(*harness);
    }
    // The shown... helpers give null when a page of another kind is in front. Comparing the result
    // with an earlier pointer therefore tells whether a step left the page or stayed on it.
    featurePropertyListFrm* shownList() { return currentPage<featurePropertyListFrm>(*harness); }
    modifyFeaturePropertyFrm* shownEdit()
    {
        return currentPage<modifyFeaturePropertyFrm>(*harness);
    }
    modifyMenuPropertyFrm* shownMenu() { return currentPage<modifyMenuPropertyFrm>(*harness); }

    // Types the text on the input page the field opened and presses Done.
    void typeOnInput(const QString& text)
    {
        // The frame has one input page that serves the fields, so it has to be open already when
        // this is called.
        CPInputDialog* input = harness->frame().GetMyKeyBoard();
        ASSERT_TRUE(input->isVisible()) << "the input page is open";
        input->LineEdit()->clear();
        // insert() passes the text through a validator, if the line edit has one, as typing would;
        // setText() would skip it.
        input->LineEdit()->insert(text);
        QTest::mouseClick(input->OkButton(), Qt::LeftButton);
        // A text the input page refuses leaves it open, so this check also proves that the text
        // was accepted. Use refusedInto for texts that are meant to fail.
        ASSERT_FALSE(input->isVisible());
    }
    void tapInto(CPMyLineEdit* field, const QString& text)
    {
        field->setFocus(Qt::MouseFocusReason);
        // The point lies near the left edge; without one, QTest clicks the centre of the widget.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
        typeOnInput(text);
    }
    // Types a text the input page refuses: its message is answered, the page stays open on the
    // text and Cancel leaves it.
    void refusedInto(CPMyLineEdit* field, const QString& text, const QString& refusal)
    {
        field->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
        CPInputDialog* input = harness->frame().GetMyKeyBoard();
        ASSERT_TRUE(input->isVisible()) << "the input page is open";
        input->LineEdit()->clear();
        input->LineEdit()->insert(text);
        // The count is taken first, so that the check below proves this click raised exactly one
        // message and last() is not a message from an earlier step.
        const qsizetype before = driver->boxTexts().size();
        // Answers are queued before the click, here and in the tests, because the box appears and
        // has to be answered while the click is still being handled.
        driver->answerBoxes({QStringLiteral("Close")});
        QTest::mouseClick(input->OkButton(), Qt::LeftButton);
        ASSERT_EQ(driver->boxTexts().size(), before + 1);
        EXPECT_EQ(driver->boxTexts().last(), refusal);
        ASSERT_TRUE(input->isVisible());
        EXPECT_EQ(input->LineEdit()->text(), text);
        QTest::mouseClick(input->CancelButton(), Qt::LeftButton);
        ASSERT_FALSE(input->isVisible());
    }
    static CPMyLineEdit* fieldOf(modifyFeaturePropertyFrm* page, Field field)
    {
        // The switch has no default, so the compiler can warn when a Field is added without a
        // widget. The return after it covers values outside the enum.
        switch (field) {
        case Field::Accuracy:
            return page->accuracyEdit();
        case Field::Default:
            return page->defaultNumberEdit();
        case Field::Min:
            return page->minEdit();
        case Field::Max:
            return page->maxEdit();
        }
        return nullptr;
    }
    void typeDefaultText(modifyFeaturePropertyFrm* page, const QString& text)
    {
        // A QTextEdit is a scroll area and gets its mouse events on the viewport, so a click sent
        // to the widget itself would miss.
        QTest::mouseClick(page->defaultTextEdit()->viewport(), Qt::LeftButton);
        typeOnInput(text);
    }
    // Nothing is checked here: an accepted save leads back to page 198, while a refused one shows
    // a message and stays on page 199. The caller tells the two apart with shownList() or
    // shownEdit().
    void save(modifyFeaturePropertyFrm* page)
    {
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    }
    // A changed attribute raises the question "Save Attribute?", so its answer must be queued
    // before this call. An unchanged one leaves without a question.
    void back(modifyFeaturePropertyFrm* page)
    {
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
    }
    void back(featurePropertyListFrm* page)
    {
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
    }

    // The entries of page 200's action menu once its button is pressed.
    QStringList menuEntries(modifyMenuPropertyFrm* page)
    {
        // The popup stays open after this. The caller closes it by emitting MenuClicked, with an
        // entry's index to choose it or with -1 to choose nothing.
        QTest::mouseClick(page->menuButton(), Qt::LeftButton);
        QStringList out;
        QListWidget* entries = page->popupMenu()->menuList();
        for (int row = 0; row < entries->count(); ++row)
            out << entries->item(row)->text();
        return out;
    }
    void choose(modifyMenuPropertyFrm* page, const QString& entry)
    {
        // The index is looked up by caption because it moves with the selection: "Add Menu" is
        // entry 0 while no tree item is current, but entry 3 when one is. An entry that is not
        // offered gives -1 and fails below.
        const int index = static_cast<int>(menuEntries(page).indexOf(entry));
        ASSERT_GE(index, 0) << entry.toStdString();
        emit page->popupMenu()->MenuClicked(index);
    }
    void addCaption(modifyMenuPropertyFrm* page, const QString& caption)
    {
        // With no current item the menu offers just "Add Menu", and an accepted caption lands at
        // the end of the top level.
        page->tree()->setCurrentItem(nullptr);
        choose(page, QStringLiteral("Add Menu"));
        typeOnInput(caption);
    }
    // Top level captions as the tree shows them; deeper items are not listed.
    static QStringList captions(const modifyMenuPropertyFrm* page)
    {
        QStringList out;
        for (int i = 0; i < page->tree()->topLevelItemCount(); ++i)
            out << page->tree()->topLevelItem(i)->text(0);
        return out;
    }
    static QStringList children(const AttributeMenu& menu)
    {
        // Walks the chain of siblings under the root and converts each caption from its GB bytes.
        // A menu without a root and a root without children both give an empty list, so tests that
        // care about the difference check GetRoot() as well.
        QStringList out;
        if (!menu.GetRoot())
            return out;
        for (const TreeNode* child = menu.GetRoot()->m_firstChild; child;
             child = child->m_nextSibling)
            out << platform::fromGb(child->m_value);
        return out;
    }

    // The frame with the action menu, a window of its own, drawn over it where it stands.
    QImage grabWithPopup(CPfrmPopupMenu* popup)
    {
        QImage shot = harness->grab();
        QPainter painter(&shot);
        // Both origins are taken in global coordinates, and their difference is the popup's place
        // in the shot. A popup at (60, 200) over a frame at (20, 40) is drawn at (40, 160).
        painter.drawImage(popup->mapToGlobal(QPoint()) - harness->frame().mapToGlobal(QPoint()),
                          popup->grab().toImage());
        return shot;
    }

    // Declared before the driver, so that the driver, which refers to the harness, is destroyed
    // first even without TearDown.
    std::unique_ptr<PageHarness> harness;
    std::unique_ptr<LibEditDriver> driver;
    // Id of the feature "Well", filled by open() and used as the owner of the stored attributes.
    int featureId = 0;
};

// Follows one number attribute from the empty template to its row, checking on the way which
// buttons the page enables.
TEST_F(AttributePages, NumberAttributeIsStoredWithItsRange)
{
    // Comes first in the tests that read the file, since query() depends on the tool being
    // installed.
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    featurePropertyListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(titles(list).isEmpty());
    modifyFeaturePropertyFrm* page = add(list);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(featurePropertyListFrmWords::m_curPropertyList.list, nullptr);
    EXPECT_EQ(featurePropertyListFrmWords::m_curPropertyList.list->size(), 1u)
        << "a new template is listed before it is saved";
    EXPECT_EQ(page->featureEdit()->text(), QStringLiteral("Well"));
    EXPECT_FALSE(page->featureEdit()->isEnabled());
    EXPECT_FALSE(page->saveButton()->isEnabled());
    EXPECT_FALSE(page->deleteButton()->isEnabled());

    // The name alone is what enables Save; the number fields already hold usable values.
    tapInto(page->nameEdit(), QStringLiteral("Depth"));
    EXPECT_TRUE(page->saveButton()->isEnabled());
    // The precision is typed before the other numbers, so they are written with two decimals: 2.5
    // shows as "2.50" below.
    tapInto(page->accuracyEdit(), QStringLiteral("2"));
    tapInto(page->minEdit(), QStringLiteral("0"));
    tapInto(page->maxEdit(), QStringLiteral("10"));
    tapInto(page->defaultNumberEdit(), QStringLiteral("2.5"));
    EXPECT_EQ(page->defaultNumberEdit()->text(), QStringLiteral("2.50"));
    save(page);

    ASSERT_EQ(shownList(), list);
    EXPECT_EQ(titles(list), QStringList{QStringLiteral("Depth")});
    EXPECT_EQ(rowCount(), QStringLiteral("1"));
    // Type 11 is a number. Styles holds default, max and min with the typed precision, which
    // itself follows as jd:2, and Group_ID 0 marks an attribute outside a group.
    EXPECT_EQ(query(QStringLiteral("select Type, Styles, Group_ID from ATTR_TYPE")),
              QStringLiteral("11|default:2.50;max:10.00;min:0.00;jd:2|0"));
}

// One run of the edit page: texts entered in order, then one field compared. The order matters,
// because each entry is corrected against the values already on the page.
struct NumberEditCase
{
    // Shown by SCOPED_TRACE, so a failure inside the shared loop names its case.
    const char* name;
    QList<QPair<Field, QString>> typed;
    // Delivered to the field as the input page delivers a finished text, for texts the input
    // page itself would already have replaced.
    QList<QPair<Field, QString>> delivered;
    // The field compared at the end. It need not be the one typed last: a new minimum of 4 moves a
    // default of 3, and the default is what gets checked.
    Field checked;
    const char* expected;
    // The message the input page refuses the last typed text with; none when it takes it.
    const char* refusal = nullptr;
};

TEST_F(AttributePages, NumberEditsCorrectWhatIsTyped)
{
    // Fields a case leaves out keep the start values of the page. Limits are pulled to each other
    // and written with the precision: with a maximum of 10 and precision 2, a minimum of 20
    // becomes "10.00"; with a minimum of 5 and precision 1, a maximum of 1 becomes "5.0".
    const NumberEditCase cases[] = {
        {"precision 0 refuses 2.5 and keeps the default",
         {{Field::Accuracy, "0"}, {Field::Min, "0"}, {Field::Max, "10"}, {Field::Default, "2.5"}},
         {},
         Field::Default,
         "0",
         "Not accepted: enter a number from -999999999 to 999999999."},
        {"precision 2 writes two decimals",
         {{Field::Accuracy, "2"}, {Field::Default, "2.5"}},
         {},
         Field::Default,
         "2.50"},
        {"a minimum above the maximum becomes the maximum",
         {{Field::Accuracy, "2"}, {Field::Max, "10"}, {Field::Min, "20"}},
         {},
         Field::Min,
         "10.00"},
        {"a maximum below the minimum becomes the minimum",
         {{Field::Accuracy, "1"}, {Field::Min, "5"}, {Field::Max, "1"}},
         {},
         Field::Max,
         "5.0"},
        {"an empty minimum becomes 0 with the precision",
         {{Field::Accuracy, "3"}},
         {{Field::Min, ""}},
         Field::Min,
         "0.000"},
        {"the default follows a new minimum into the range",
         {{Field::Accuracy, "1"}, {Field::Default, "3"}, {Field::Min, "4"}},
         {},
         Field::Default,
         "4.0"},
        {"a whole number keeps all its digits",
         {{Field::Accuracy, "0"}, {Field::Default, "1234567"}},
         {},
         Field::Default,
         "1234567"},
    };
    open();
    featurePropertyListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    // The cases share one list page, so each must leave it empty for the next one.
    for (const NumberEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        modifyFeaturePropertyFrm* page = add(list);
        ASSERT_NE(page, nullptr);
        for (qsizetype i = 0; i < c.typed.size(); ++i) {
            const auto& [field, text] = c.typed[i];
            // The refusal belongs to the last text of the case; the texts before it must be
            // accepted.
            if (c.refusal && i == c.typed.size() - 1) {
                refusedInto(fieldOf(page, field), text, QString::fromLatin1(c.refusal));
                break;
            }
            tapInto(fieldOf(page, field), text);
        }
        for (const auto& [field, text] : c.delivered) {
            // The table is const, so the field is handed a copy of the text.
            QString finished = text;
            fieldOf(page, field)->ReceivedStr(finished);
        }
        EXPECT_EQ(fieldOf(page, c.checked)->text(), QString::fromLatin1(c.expected));
        // Every case has changed the page, so Back asks whether to save. Cancel drops the
        // template, which the empty list below confirms.
        driver->answerBoxes({QStringLiteral("Cancel")});
        back(page);
        ASSERT_EQ(shownList(), list);
        EXPECT_TRUE(titles(list).isEmpty());
    }
}

// Seven digits are one more than the usual six significant digits of a number turned into text,
// where 1234567 would end up as 1.23457e+06. The row also shows the range and precision stored
// when none are typed.
TEST_F(AttributePages, WholeNumberDefaultIsStoredWithAllDigits)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    modifyFeaturePropertyFrm* page = add(openList());
    ASSERT_NE(page, nullptr);
    tapInto(page->nameEdit(), QStringLiteral("Count"));
    tapInto(page->defaultNumberEdit(), QStringLiteral("1234567"));
    save(page);
    EXPECT_EQ(query(QStringLiteral("select Styles from ATTR_TYPE where Name = 'Count'")),
              QStringLiteral("default:1234567;max:999999999;min:-999999999;jd:0"));
}

TEST_F(AttributePages, TextMaxCountCutsTheDefaultAndMayNotBeZero)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    featurePropertyListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    modifyFeaturePropertyFrm* page = add(list);
    ASSERT_NE(page, nullptr);
    tapInto(page->nameEdit(), QStringLiteral("Note"));
    // Choosing the type swaps the visible group box, which the two checks below rely on.
    page->typeBox()->setCurrentIndex(modifyFeaturePropertyFrm::TextIndex);
    EXPECT_TRUE(page->textBox()->isVisible());
    EXPECT_FALSE(page->numberBox()->isVisible());
    EXPECT_EQ(page->maxCountEdit()->text(), QStringLiteral("60"));

    // The input page refuses a count outside 1 to 60; the page still refuses 0 or nothing.
    for (const QString& count : {QStringLiteral("0"), QString()}) {
        QString finished = count;
        // Handing the text straight to the field gets past the input page, so that the page's own
        // check at Save is what answers.
        page->maxCountEdit()->ReceivedStr(finished);
        driver->answerBoxes({QStringLiteral("Close")});
        save(page);
        EXPECT_EQ(driver->boxTexts().last(), QStringLiteral("Max Text Count Can Not Be Zero!"));
        EXPECT_EQ(shownEdit(), page);
    }
    EXPECT_EQ(rowCount(), QStringLiteral("0"));

    // The loop left the count empty, so a valid one is needed before the default text is typed.
    tapInto(page->maxCountEdit(), QStringLiteral("60"));
    typeDefaultText(page, QStringLiteral("abcdefgh"));
    EXPECT_EQ(page->defaultTextEdit()->toPlainText(), QStringLiteral("abcdefgh"));
    // The default is cut as soon as the count changes and not first at Save: eight letters with a
    // count of 5 leave "abcde".
    tapInto(page->maxCountEdit(), QStringLiteral("5"));
    EXPECT_EQ(page->defaultTextEdit()->toPlainText(), QStringLiteral("abcde"));
    save(page);
    EXPECT_EQ(shownList(), list);
    EXPECT_EQ(query(QStringLiteral("select Type, Styles from ATTR_TYPE where Name = 'Note'")),
              QStringLiteral("12|default:abcde;length:5"));
}

// Covers the checks page 199 makes by itself: a name already in the list and a changed type of a
// stored attribute. Both leave the page open and the row untouched.
TEST_F(AttributePages, ChecksRefuseTheSave)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    storeNumber(QStringLiteral("Depth"), 0, 1);
    featurePropertyListFrm* list = openList();
    ASSERT_NE(list, nullptr);

    modifyFeaturePropertyFrm* page = add(list);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->saveButton()->isEnabled()) << "no name, no save";
    tapInto(page->nameEdit(), QStringLiteral("Depth"));
    driver->answerBoxes({QStringLiteral("Close")});
    save(page);
    EXPECT_EQ(driver->boxTexts().last(), QStringLiteral("Same Property Name!"));
    EXPECT_EQ(shownEdit(), page);
    driver->answerBoxes({QStringLiteral("Cancel")});
    // The refused template is still an unsaved change, so leaving asks and Cancel removes it. The
    // list then shows the one stored "Depth".
    back(page);
    ASSERT_EQ(shownList(), list);
    EXPECT_EQ(titles(list), QStringList{QStringLiteral("Depth")});

    page = edit(list, QStringLiteral("Depth"));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->typeBox()->isEnabled());
    EXPECT_TRUE(page->deleteButton()->isEnabled());
    // A disabled combo box still accepts a new index from code. That gets past the lock on the
    // widget and reaches the second check, the one at Save.
    page->typeBox()->setCurrentIndex(modifyFeaturePropertyFrm::TextIndex);
    driver->answerBoxes({QStringLiteral("Close")});
    save(page);
    EXPECT_EQ(driver->boxTexts().last(), QStringLiteral("Can not modify \nExists Property Type"));
    EXPECT_EQ(shownEdit(), page);
    EXPECT_EQ(query(QStringLiteral("select Type from ATTR_TYPE where Name = 'Depth'")),
              QStringLiteral("11"));
}

// The page changes its values before the store can refuse them, so this test looks for traces of
// the refused save in the list, in the row and in the page when it is opened again.
TEST_F(AttributePages, RefusedSaveLeavesTheListAndTheRowAsBefore)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    storeNumber(QStringLiteral("A"), 0, 1);
    featurePropertyListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    // A name taken behind the page's back: only the store can refuse it.
    storeNumber(QStringLiteral("Z"), 0, 2);
    // Taken before the edit, with id, type, styles and group, so that any part of the row that
    // changes shows up later.
    const QString before = rowNamed(QStringLiteral("A"));

    modifyFeaturePropertyFrm* page = edit(list, QStringLiteral("A"));
    ASSERT_NE(page, nullptr);
    tapInto(page->nameEdit(), QStringLiteral("Z"));
    // A second change beside the name: if part of the edit were kept, the precision would show it
    // as jd:1 in the row or as "1" on the reopened page.
    tapInto(page->accuracyEdit(), QStringLiteral("1"));
    driver->answerBoxes({QStringLiteral("Close")});
    save(page);
    EXPECT_EQ(driver->boxTexts().last(), QStringLiteral("Failed,PropertyName already Exists!"));
    EXPECT_EQ(shownEdit(), page);
    driver->answerBoxes({QStringLiteral("Cancel")});
    back(page);
    ASSERT_EQ(shownList(), list);
    EXPECT_EQ(titles(list), QStringList{QStringLiteral("A")});
    EXPECT_EQ(rowNamed(QStringLiteral("A")), before);

    // Opening the attribute again must show the stored name and precision, not the refused "Z" and
    // "1".
    page = edit(list, QStringLiteral("A"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->nameEdit()->text(), QStringLiteral("A"));
    EXPECT_EQ(page->accuracyEdit()->text(), QStringLiteral("0"));
    back(page); // unchanged: no question
    EXPECT_EQ(shownList(), list);
}

TEST_F(AttributePages, BackOnANewAttributeAsksAndCancelDropsIt)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    storeNumber(QStringLiteral("Depth"), 0, 1);
    featurePropertyListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    // Closing the box without choosing a button has to act like Cancel, so both answers run
    // through the same steps.
    for (const QString& answer : {QStringLiteral("Cancel"), LibEditDriver::kCloseBox}) {
        modifyFeaturePropertyFrm* page = add(list);
        ASSERT_NE(page, nullptr);
        tapInto(page->nameEdit(), QStringLiteral("Width"));
        // The stored "Depth" and the new template; Cancel has to bring this back to one entry.
        EXPECT_EQ(featurePropertyListFrmWords::m_curPropertyList.list->size(), 2u);
        driver->answerBoxes({answer});
        back(page);
        EXPECT_EQ(driver->boxTexts().last(), QStringLiteral("Save Attribute?"));
        ASSERT_EQ(shownList(), list);
        EXPECT_EQ(titles(list), QStringList{QStringLiteral("Depth")});
    }
    EXPECT_EQ(rowCount(), QStringLiteral("1"));

    // No answer is queued for the next Back, and the count of boxes proves that none was needed.
    const int boxes = static_cast<int>(driver->boxTexts().size());
    modifyFeaturePropertyFrm* page = edit(list, QStringLiteral("Depth"));
    ASSERT_NE(page, nullptr);
    back(page);
    EXPECT_EQ(driver->boxTexts().size(), boxes) << "an unchanged attribute leaves at once";
    EXPECT_EQ(shownList(), list);

    page = add(list);
    ASSERT_NE(page, nullptr);
    tapInto(page->nameEdit(), QStringLiteral("Width"));
    // OK on the question saves just as the Save button does: the list and the table both gain the
    // attribute.
    driver->answerBoxes({QStringLiteral("OK")});
    back(page);
    EXPECT_EQ(shownList(), list);
    EXPECT_EQ(titles(list), (QStringList{QStringLiteral("Depth"), QStringLiteral("Width")}));
    EXPECT_EQ(rowCount(), QStringLiteral("2"));
}

TEST_F(AttributePages, DeleteRemovesTheRowAndTheListEntry)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    storeNumber(QStringLiteral("Depth"), 0, 1);
    storeNumber(QStringLiteral("Width"), 0, 1);
    featurePropertyListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    modifyFeaturePropertyFrm* page = edit(list, QStringLiteral("Depth"));
    ASSERT_NE(page, nullptr);
    // Cancel is tried first on the same page, to show that the question alone changes nothing; the
    // second press then deletes.
    driver->answerBoxes({QStringLiteral("Cancel")});
    QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(driver->boxTexts().last(), QStringLiteral("Make sure Delete Property?"));
    EXPECT_EQ(shownEdit(), page);
    driver->answerBoxes({QStringLiteral("OK")});
    QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
    ASSERT_EQ(shownList(), list);
    EXPECT_EQ(titles(list), QStringList{QStringLiteral("Width")});
    EXPECT_EQ(rowCount(), QStringLiteral("1"));
}

TEST_F(AttributePages, MenuCaptionsAreEditedOnTheTreeAndStoredWithTheAttribute)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    featurePropertyListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    modifyFeaturePropertyFrm* page = add(list);
    ASSERT_NE(page, nullptr);
    // The menu editor opens only once the attribute has a name, because that name becomes the
    // caption of the menu's root.
    page->typeBox()->setCurrentIndex(modifyFeaturePropertyFrm::MenuIndex);
    EXPECT_TRUE(page->menuBox()->isVisible());
    EXPECT_FALSE(page->modifyMenuButton()->isEnabled()) << "no name, no menu";
    tapInto(page->nameEdit(), QStringLiteral("Colour"));
    ASSERT_TRUE(page->modifyMenuButton()->isEnabled());
    QTest::mouseClick(page->modifyMenuButton(), Qt::LeftButton);
    modifyMenuPropertyFrm* menu = shownMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->tree()->topLevelItemCount(), 0);
    EXPECT_EQ(menuEntries(menu), QStringList{QStringLiteral("Add Menu")});
    // Closes the popup that menuEntries left open, without choosing an entry.
    emit menu->popupMenu()->MenuClicked(-1);

    for (const QString& caption : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        addCaption(menu, caption);
    // This character takes two bytes in GB, so thirty of them are exactly the 60 allowed. The 31
    // in the refused list make 62.
    const QString thirty(30, QChar(0x6D4B));
    addCaption(menu, thirty);
    EXPECT_EQ(captions(menu), (QStringList{"A", "B", "C", thirty}));

    // A caption the input page itself takes but the menu editor turns down, with the message it
    // gives.
    struct Refused
    {
        QString caption;
        QString message;
    };
    // Besides length and the colon, a caption may not repeat another one, nor the root's "Colour",
    // nor consist of blanks.
    const Refused refused[] = {
        {QString(31, QChar(0x6D4B)),
         QStringLiteral("The length of menu caption\n can not exceed 60!")},
        {QStringLiteral("A:B"), QStringLiteral("Menu Name Can not contain \":\"!")},
        {QStringLiteral("A"), QStringLiteral("Menu Name  Exist!")},
        {QStringLiteral("Colour"), QStringLiteral("Menu Name  Exist!")},
        {QStringLiteral("  "), QStringLiteral("Menu Name Can not be NULL!")},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.caption.toStdString());
        driver->answerBoxes({QStringLiteral("Close")});
        addCaption(menu, r.caption);
        EXPECT_EQ(driver->boxTexts().last(), r.message);
        // The four captions accepted so far; a refused one must not leave an item behind.
        EXPECT_EQ(menu->tree()->topLevelItemCount(), 4);
    }

    // The item with thirty characters, the last of the four. With a current item the menu offers
    // all its entries.
    menu->tree()->setCurrentItem(menu->tree()->topLevelItem(3));
    EXPECT_EQ(menuEntries(menu),
              (QStringList{"Delete All", "Delete Menu", "Rename Menu", "Add Menu"}));
    // Entry 1 of the popup just opened is "Delete Menu", which removes the current item alone.
    emit menu->popupMenu()->MenuClicked(1);
    EXPECT_EQ(captions(menu), (QStringList{"A", "B", "C"}));
    // Item 1 is "B". Renaming it to "B" must not run into the check for existing captions, as the
    // match is the item itself.
    menu->tree()->setCurrentItem(menu->tree()->topLevelItem(1));
    choose(menu, QStringLiteral("Rename Menu"));
    typeOnInput(QStringLiteral("B"));
    EXPECT_EQ(captions(menu), (QStringList{"A", "B", "C"})) << "its own text changes nothing";
    // Save hands the tree to page 199 as its working menu; the table still has no row after it.
    QTest::mouseClick(menu->saveButton(), Qt::LeftButton);

    ASSERT_EQ(shownEdit(), page);
    EXPECT_EQ(page->typeBox()->currentIndex(), modifyFeaturePropertyFrm::MenuIndex);
    EXPECT_EQ(page->nameEdit()->text(), QStringLiteral("Colour"));
    EXPECT_EQ(platform::fromGb(page->workingMenu().GetRoot()->m_value), QStringLiteral("Colour"));
    EXPECT_EQ(children(page->workingMenu()), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(rowCount(), QStringLiteral("0")) << "nothing is written before page 199 saves";

    // Back from the editor leaves the working menu as it was.
    QTest::mouseClick(page->modifyMenuButton(), Qt::LeftButton);
    menu = shownMenu();
    ASSERT_NE(menu, nullptr);
    // Added to the tree and then left with Back, so "D" must not reach the working menu.
    addCaption(menu, QStringLiteral("D"));
    QTest::mouseClick(menu->backButton(), Qt::LeftButton);
    ASSERT_EQ(shownEdit(), page);
    EXPECT_EQ(children(page->workingMenu()), (QStringList{"A", "B", "C"}));

    save(page);
    ASSERT_EQ(shownList(), list);
    // Type and styles are joined into one text such as "13|...", with 13 for a menu; mid(3) below
    // cuts off these three characters.
    const QString styles =
        query(QStringLiteral("select Type || '|' || Styles from ATTR_TYPE where Name = 'Colour'"));
    ASSERT_TRUE(styles.startsWith(QStringLiteral("13|"))) << styles.toStdString();
    AttributeMenu stored;
    // The styles are parsed back into a menu, so the test compares the tree and does not depend on
    // the exact spelling of the text.
    AttribMenuProxy::StringToAttribMenu(&stored, platform::toGbString(styles.mid(3)), true);
    ASSERT_NE(stored.GetRoot(), nullptr);
    EXPECT_EQ(platform::fromGb(stored.GetRoot()->m_value), QStringLiteral("Colour"));
    EXPECT_EQ(children(stored), (QStringList{"A", "B", "C"}));
    // The stored nodes are numbered 1, 2, 3 in the order of the captions.
    int expectedId = 1;
    for (const TreeNode* child = stored.GetRoot()->m_firstChild; child;
         child = child->m_nextSibling)
        EXPECT_EQ(child->m_id, expectedId++);
}

TEST_F(AttributePages, DeleteAllKeepsTheRootOfAStoredMenu)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    AttributeMenu colours;
    // The root has id 0, and the captions below are inserted under that id as its direct children.
    colours.SetRoot("Colour", 0);
    int id = 0;
    for (const char* caption : {"Red", "Blue"})
        colours.InsertNode(caption, id, 0, true);
    ASSERT_TRUE(libs().insertMenuProperty(colours, QStringLiteral("Colour"), featureId, id, 0));
    featurePropertyListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    modifyFeaturePropertyFrm* page = edit(list, QStringLiteral("Colour"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->menuBox()->isVisible());
    QTest::mouseClick(page->modifyMenuButton(), Qt::LeftButton);
    modifyMenuPropertyFrm* menu = shownMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(captions(menu), (QStringList{"Red", "Blue"}));
    // "Delete All" is offered only while an item is current, so one is selected first. It clears
    // every item, not just the selected one.
    menu->tree()->setCurrentItem(menu->tree()->topLevelItem(0));
    choose(menu, QStringLiteral("Delete All"));
    EXPECT_EQ(menu->tree()->topLevelItemCount(), 0);
    EXPECT_EQ(menuEntries(menu), QStringList{QStringLiteral("Add Menu")});
    emit menu->popupMenu()->MenuClicked(-1);
    QTest::mouseClick(menu->saveButton(), Qt::LeftButton);
    ASSERT_EQ(shownEdit(), page);
    // An empty tree must still come back with its root, which carries the attribute's name;
    // children() alone could not tell an empty menu from a missing one.
    ASSERT_NE(page->workingMenu().GetRoot(), nullptr);
    EXPECT_EQ(platform::fromGb(page->workingMenu().GetRoot()->m_value), QStringLiteral("Colour"));
    EXPECT_TRUE(children(page->workingMenu()).isEmpty());
    driver->answerBoxes({QStringLiteral("OK")});
    back(page); // the menu changed: asked, and saved
    ASSERT_EQ(shownList(), list);
    AttributeMenu stored;
    AttribMenuProxy::StringToAttribMenu(&stored,
                                        platform::toGbString(query(QStringLiteral(
                                            "select Styles from ATTR_TYPE where Name = 'Colour'"))),
                                        true);
    ASSERT_NE(stored.GetRoot(), nullptr);
    EXPECT_TRUE(children(stored).isEmpty());
}

// Runs a group through its whole life: new with two unsaved members, stored, one member edited in
// place, saved again and deleted. The row ids are compared to show that members are updated and
// not written anew.
TEST_F(AttributePages, GroupMembersKeepTheirRowsAcrossSaves)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    featurePropertyListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    modifyFeaturePropertyFrm* page = add(list);
    ASSERT_NE(page, nullptr);
    tapInto(page->nameEdit(), QStringLiteral("Tree"));
    page->typeBox()->setCurrentIndex(modifyFeaturePropertyFrm::GroupIndex);
    EXPECT_TRUE(page->groupBox()->isVisible());
    // The flag is set before the first save; once the group is stored, its box is locked, as
    // checked further down.
    page->repeatBox()->setChecked(true);
    QTest::mouseClick(page->modifyGroupButton(), Qt::LeftButton);

    // The members' list, with the group's page nested under it.
    ASSERT_EQ(shownList(), list);
    EXPECT_TRUE(titles(list).isEmpty());
    modifyFeaturePropertyFrm* member = add(list);
    // The same page object now shows the member instead of the group, so anything read through
    // "page" from here on belongs to the member.
    ASSERT_EQ(member, page);
    // Gives the types on offer, which depend on the level: three inside a group, four at the top.
    const auto kinds = [](const QComboBox* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts.append(box->itemText(i));
        return texts;
    };
    EXPECT_EQ(kinds(member->typeBox()), (QStringList{"Number", "Text", "Menu"}))
        << "a member of a group is never a group";
    tapInto(member->nameEdit(), QStringLiteral("Height"));
    save(member);
    ASSERT_EQ(shownList(), list);
    member = add(list);
    ASSERT_NE(member, nullptr);
    tapInto(member->nameEdit(), QStringLiteral("Species"));
    member->typeBox()->setCurrentIndex(modifyFeaturePropertyFrm::TextIndex);
    save(member);
    ASSERT_EQ(shownList(), list);
    EXPECT_EQ(titles(list), (QStringList{"Height", "Species"}));
    EXPECT_EQ(rowCount(), QStringLiteral("0")) << "members wait for their group";
    // Back from the members' list returns to the group's page with its name and type still in
    // place.
    back(list);

    page = shownEdit();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->nameEdit()->text(), QStringLiteral("Tree"));
    EXPECT_EQ(kinds(page->typeBox()), (QStringList{"Number", "Text", "Menu", "Group"}));
    EXPECT_EQ(page->typeBox()->currentIndex(), modifyFeaturePropertyFrm::GroupIndex);
    // Saving the group writes it together with its waiting members: one group and two members make
    // three rows.
    save(page);
    list = shownList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(titles(list), QStringList{QStringLiteral("Tree")});
    EXPECT_EQ(rowCount(), QStringLiteral("3"));
    const int group = idNamed(QStringLiteral("Tree"));
    // The ids are ordered in the inner query, so the joined text can be compared before and after.
    // The group id is filled in at each use.
    const QString memberIds = QStringLiteral(
        "select group_concat(ID) from (select ID from ATTR_TYPE where Group_ID = %1 order by ID)");
    const QString idsBefore = query(memberIds.arg(group));
    EXPECT_EQ(
        query(QStringLiteral("select count(*) from ATTR_TYPE where Group_ID = %1").arg(group)),
        QStringLiteral("2"));
    const int height = idNamed(QStringLiteral("Height"));

    // A stored member changes in place at its own save.
    page = edit(list, QStringLiteral("Tree"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->repeatBox()->isChecked()) << "a stored group shows its flag";
    EXPECT_FALSE(page->repeatBox()->isEnabled());
    QTest::mouseClick(page->modifyGroupButton(), Qt::LeftButton);
    ASSERT_EQ(shownList(), list);
    member = edit(list, QStringLiteral("Height"));
    ASSERT_NE(member, nullptr);
    // Going from precision 0 to 1 rewrites the default and both limits, so 0 is stored as 0.0,
    // while the id and the group must stay the same.
    tapInto(member->accuracyEdit(), QStringLiteral("1"));
    save(member);
    ASSERT_EQ(shownList(), list);
    EXPECT_EQ(idNamed(QStringLiteral("Height")), height);
    EXPECT_EQ(rowNamed(QStringLiteral("Height")),
              QStringLiteral("%1|11|default:0.0;max:999999999.0;min:-999999999.0;jd:1|%2")
                  .arg(height)
                  .arg(group));
    back(list);

    // The group saved again keeps its members' rows.
    page = shownEdit();
    ASSERT_NE(page, nullptr);
    save(page);
    ASSERT_NE(shownList(), nullptr);
    EXPECT_EQ(query(memberIds.arg(group)), idsBefore);
    EXPECT_EQ(rowCount(), QStringLiteral("3"));

    page = edit(shownList(), QStringLiteral("Tree"));
    ASSERT_NE(page, nullptr);
    driver->answerBoxes({QStringLiteral("OK")});
    // Deleting the group takes its members along, which leaves the table empty for this feature.
    QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
    ASSERT_NE(shownList(), nullptr);
    EXPECT_TRUE(titles(shownList()).isEmpty());
    EXPECT_EQ(rowCount(), QStringLiteral("0"));
}

TEST_F(AttributePages, LeavingTheTopLevelKeepsValuesOfAFeatureBeingRecorded)
{
    open();
    // The default 2.5 differs from the 7.25 entered below, so a value overwritten by the default
    // would be noticed.
    storeNumber(QStringLiteral("Depth"), 1, 2.5);
    CPGisRecordCtrl* ctrl = harness->document().GetRecordCtrl();
    CPPointRecorder* point = ctrl->GetPointRecorder();
    ASSERT_TRUE(startPointCollection(*harness, point));
    // The point being recorded uses the very feature type whose attributes are listed, so its
    // values are the ones at risk.
    point->GetPoint().m_featureTypeId = featureId;
    CAttrValue typed;
    typed.SetNum(7.25);
    point->GetPoint().m_attrValues.assign(1, typed);
    CPLineRecorder* line = ctrl->GetLineRecorder();
    ASSERT_FALSE(line->IsRecording());
    CAttrValue stale;
    stale.SetText("stale");
    // Three values serve as a marker. A changed count shows that the idle line recorder was filled
    // afresh, whatever it now holds.
    line->GetLine().m_attrValues.assign(3, stale);

    featurePropertyListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    back(list);
    EXPECT_NE(currentPage<modifyFeatureFrm>(*harness), nullptr);
    ASSERT_EQ(point->GetPoint().m_attrValues.size(), 1u);
    EXPECT_EQ(point->GetPoint().m_attrValues[0].GetNum(), 7.25);
    EXPECT_NE(line->GetLine().m_attrValues.size(), 3u) << "an idle recorder takes the defaults";
    // Leaving the top level also clears the shared list state, so the next visit starts from
    // nothing.
    EXPECT_TRUE(featurePropertyListFrmWords::m_propertyListStack.empty());
    EXPECT_EQ(featurePropertyListFrmWords::m_curPropertyList.list, nullptr);
}

TEST_F(AttributePages, EditPageShownWithoutAHandOverStartsANumber)
{
    open();
    // Shown twice, so that the second visit proves the first one left nothing behind.
    for (int showing = 0; showing < 2; ++showing) {
        ASSERT_TRUE(harness->frame().SwitchToView(199, CPPageMgr::SlideRight, false));
        modifyFeaturePropertyFrm* page = shownEdit();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->typeBox()->currentIndex(), modifyFeaturePropertyFrm::NumberIndex);
        EXPECT_TRUE(page->numberBox()->isVisible());
        EXPECT_TRUE(page->nameEdit()->text().isEmpty());
        harness->frame().GoBack(true);
        // Runs pending deleteLater() calls now; without a return to the event loop they would
        // still be waiting at the next showing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Repeats the fixture for each screen size. It is a class of its own because TEST_P needs the
// parameter interface, which the plain tests do without.
class AttributePageGrabs : public AttributePages, public testing::WithParamInterface<QSize>
{};

// Whether the rectangle holds a pixel of the kind icons' ink.
bool holdsIconInk(const QImage& image, const QRect& rect)
{
    // A pixel counts when its three channel differences add up to less than 60, which leaves room
    // for smoothed edges. (40, 100, 150) is 12 + 10 + 8 = 30 away and counts; white is 505 away
    // and does not. The rectangle must lie inside the image, and an empty one gives false.
    const QColor ink(0x1c, 0x5a, 0x8e);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - ink.red()) + qAbs(c.green() - ink.green()) +
                    qAbs(c.blue() - ink.blue()) <
                60)
                return true;
        }
    }
    return false;
}

TEST_P(AttributePageGrabs, KindIconsBoxesAndTheEmptyMenu)
{
    open(GetParam());
    // One attribute of each kind, stored in the order in which the list is expected to show them.
    storeNumber(QStringLiteral("Depth"), 1, 2.5);
    AttributeText note;
    int id = 0;
    ASSERT_TRUE(libs().insertTextProperty(note, QStringLiteral("Note"), featureId, id, 0));
    AttributeMenu colours;
    colours.SetRoot("Colour", 0);
    ASSERT_TRUE(libs().insertMenuProperty(colours, QStringLiteral("Colour"), featureId, id, 0));
    AttributeGroup tree;
    ASSERT_TRUE(libs().insertGroupProperty(tree, QStringLiteral("Tree"), featureId, id));
    featurePropertyListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(titles(list), (QStringList{"Depth", "Note", "Colour", "Tree"}));
    // Lets pending layout and paint events run, so that the shot shows the finished page.
    QCoreApplication::processEvents();
    const QImage shot = harness->grab();
    harness->savePng(shot, QStringLiteral("attribute-list-%1").arg(GetParam().width()));
    // visualItemRect gives viewport coordinates while the shot covers the frame, so the viewport's
    // origin is added to each row.
    const QPoint origin = list->propertyList()->viewport()->mapTo(&harness->frame(), QPoint());
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(list->propertyList()->item(row)->icon().isNull());
        const QRect rowRect = list->propertyList()->visualItemRect(list->propertyList()->item(row));
        // Only the left end of the row, as wide as the icon plus 8 pixels of margin, so that ink
        // elsewhere in the row does not count.
        const QRect iconArea(origin + rowRect.topLeft(),
                             QSize(list->propertyList()->iconSize().width() + 8, rowRect.height()));
        EXPECT_TRUE(holdsIconInk(shot, iconArea.intersected(shot.rect())));
    }

    // The numbers are positions in the type box and, in the same order, in the array of group
    // boxes below.
    const std::pair<const char*, int> kinds[] = {
        {"Depth", 0}, {"Note", 1}, {"Colour", 2}, {"Tree", 3}};
    for (const auto& [title, index] : kinds) {
        SCOPED_TRACE(title);
        modifyFeaturePropertyFrm* page = edit(list, QString::fromLatin1(title));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->typeBox()->currentIndex(), index);
        const QGroupBox* boxes[] = {page->numberBox(), page->textBox(), page->menuBox(),
                                    page->groupBox()};
        // Exactly one box may be visible, the one that belongs to the attribute's type.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(boxes[i]->isVisible(), i == index) << i;
        QCoreApplication::processEvents();
        harness->savePng(harness->grab(), QStringLiteral("attribute-edit-%1-%2")
                                              .arg(QString::fromLatin1(title).toLower())
                                              .arg(GetParam().width()));
        // The stored menu has a root but no captions, so its editor opens empty and offers a
        // single action.
        if (index == modifyFeaturePropertyFrm::MenuIndex) {
            QTest::mouseClick(page->modifyMenuButton(), Qt::LeftButton);
            modifyMenuPropertyFrm* menu = shownMenu();
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menuEntries(menu), QStringList{QStringLiteral("Add Menu")});
            EXPECT_TRUE(menu->popupMenu()->isVisible());
            QCoreApplication::processEvents();
            harness->savePng(grabWithPopup(menu->popupMenu()),
                             QStringLiteral("menu-editor-empty-%1").arg(GetParam().width()));
            // The popup is closed before Back is pressed, and the unchanged editor returns to the
            // same edit page.
            emit menu->popupMenu()->MenuClicked(-1);
            QTest::mouseClick(menu->backButton(), Qt::LeftButton);
            ASSERT_EQ(shownEdit(), page);
        }
        // Nothing was edited, so no question comes up and no answer is queued.
        back(page);
        ASSERT_EQ(shownList(), list);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, AttributePageGrabs,
                         testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             // Names the runs by size, as in "240x320"; a test name may hold only
                             // letters, digits and underscores.
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace

} // namespace AttributePagesTest_cpp
