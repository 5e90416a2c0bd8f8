/*
 * Moves the view choices between four combo boxes, member copies and the application settings. The
 * constructor lays out the widgets, fills the boxes from the stored values and only then connects
 * the slots. A unit slot just updates its member; StoreUnits later copies all three units into the
 * settings and saves the configuration. A language choice goes to the document at once, stores the
 * units along with it and has SetTexts write the captions again. Unit rows are turned into values
 * through the tables heightUnit, disUnit and areaUnit, so row order and table order have to agree.
 */
#include "app/shell/CPfrmSetView.h"

#include "app/shell/SettingsForm.h"
#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/ConstTables.h"
#include "framework/core/SystemLanguage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

// SetTexts applies these by row, so their order has to follow the rows of heightUnit. The macro
// only marks the strings for translation; the lookup happens later through tr(), whose context is
// the class name given here.
const char* const kHeightTexts[] = {QT_TRANSLATE_NOOP("CPfrmSetView", "Meter"),
                                    QT_TRANSLATE_NOOP("CPfrmSetView", "Feet")};
// Row for row with disUnit: a text inserted here without its table row would label the wrong
// value.
const char* const kDistanceTexts[] = {QT_TRANSLATE_NOOP("CPfrmSetView", "Metric"),
                                      QT_TRANSLATE_NOOP("CPfrmSetView", "Nav"),
                                      QT_TRANSLATE_NOOP("CPfrmSetView", "EngUnit")};
const char* const kAreaTexts[] = {QT_TRANSLATE_NOOP("CPfrmSetView", "metric"),
                                  QT_TRANSLATE_NOOP("CPfrmSetView", "Chinese")};

// Fills a unit box from its table; the current item is the setting's, the first when none is.
template <typename Record, size_t N>
int fillUnits(QComboBox* combo, const Record (&table)[N], int setting)
{
    combo->clear();
    int current = 0;
    for (size_t i = 0; i < N; ++i) {
        combo->addItem(QCoreApplication::translate("QObject", table[i].name));
        if (table[i].value == setting)
            current = static_cast<int>(i);
    }
    combo->setCurrentIndex(current);
    // The value of the row now shown, not the setting passed in: a stored value absent from the
    // table selects row 0, the caller then holds row 0's value, and the next StoreUnits writes
    // that back.
    return table[current].value;
}

// Maps a box row to its table value. QComboBox reports -1 when nothing is selected; that, or a row
// past the table, yields the first value instead of an out-of-range read.
template <typename Record, size_t N>
int valueAt(const Record (&table)[N], int index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? table[index].value : table[0].value;
}

} // namespace

CPfrmSetView::CPfrmSetView(QWidget* parent) : CPFormBase(parent)
{
    setupForm();
    setFormStyleSheet(QStringLiteral(":/STYLE/UnitSetting.qss"));
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    // Design size 240 x 300 times the resize factors, fractions cut off: factors of 1.5 give 360 x
    // 450. Equal minimum and maximum fix the page at that size.
    const QSize page(static_cast<int>(240 * rx), static_cast<int>(300 * ry));
    setMinimumSize(page);
    setMaximumSize(page);
    for (QLabel* label : {m_ui.langLabel, m_ui.heightLabel, m_ui.disLabel, m_ui.areaLabel})
        label->setMinimumWidth(static_cast<int>(75 * rx));
    FillBoxes();
    const int itemHeight = static_cast<int>(23 * ry);
    for (QComboBox* combo :
         {m_ui.langSelCombo, m_ui.heightComboBox, m_ui.disComboBox, m_ui.areaComboBox})
        ReSetComboxItemHeight(itemHeight, combo);

    // Connected after FillBoxes: filling a box changes its current index, and with the slots
    // already attached that would run LanguageChanged, which stores settings, while the page is
    // still loading.
    connect(m_ui.backpushBtn, &QPushButton::clicked, this, &CPfrmSetView::GoBack);
    connect(m_ui.langSelCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmSetView::LanguageChanged);
    connect(m_ui.heightComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmSetView::heightChanged);
    connect(m_ui.disComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmSetView::disChanged);
    connect(m_ui.areaComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmSetView::areaChanged);
}

CPfrmSetView::~CPfrmSetView() = default;

void CPfrmSetView::setupForm()
{
    setObjectName(QStringLiteral("frmSetViewClass"));
    auto* outer = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* grid = new QGridLayout(group);
    m_ui.langHeading = SettingsForm::label(group, QStringLiteral("langSetLabel"));
    m_ui.langLabel = SettingsForm::label(group, QStringLiteral("langLabel"));
    m_ui.langSelCombo = SettingsForm::combo(group, QStringLiteral("langSelCombo"));
    m_ui.unitHeading = SettingsForm::label(group, QStringLiteral("unitSetLabel"));
    m_ui.heightLabel = SettingsForm::label(group, QStringLiteral("heightLabel"));
    m_ui.heightComboBox = SettingsForm::combo(group, QStringLiteral("heightComboBox"));
    m_ui.disLabel = SettingsForm::label(group, QStringLiteral("disLabel"));
    m_ui.disComboBox = SettingsForm::combo(group, QStringLiteral("disComboBox"));
    m_ui.areaLabel = SettingsForm::label(group, QStringLiteral("areaLabel"));
    m_ui.areaComboBox = SettingsForm::combo(group, QStringLiteral("areaComboBox"));
    grid->addWidget(m_ui.langHeading, 0, 0, 1, 2);
    grid->addWidget(m_ui.langLabel, 1, 0);
    grid->addWidget(m_ui.langSelCombo, 1, 1);
    grid->addWidget(m_ui.unitHeading, 2, 0, 1, 2);
    grid->addWidget(m_ui.heightLabel, 3, 0);
    grid->addWidget(m_ui.heightComboBox, 3, 1);
    grid->addWidget(m_ui.disLabel, 4, 0);
    grid->addWidget(m_ui.disComboBox, 4, 1);
    grid->addWidget(m_ui.areaLabel, 5, 0);
    grid->addWidget(m_ui.areaComboBox, 5, 1);
    outer->addWidget(group);
    outer->addStretch(1);
    auto* bottom = new QHBoxLayout();
    m_ui.backpushBtn =
        SettingsForm::backButton(this, QStringLiteral("backpushBtn"), GetResizeX(), GetResizeY());
    bottom->addWidget(m_ui.backpushBtn);
    bottom->addStretch(1);
    outer->addLayout(bottom);
}

void CPfrmSetView::FillBoxes()
{
    CPDocument* doc = GetDoc();
    CPAppSettings& settings = doc->GetSettings();
    const int height = settings.GetHeightUnit();
    const int distance = settings.GetDisUnit();
    const int area = settings.GetAreaUnit();
    m_language = settings.GetLanguage();

    m_ui.langSelCombo->clear();
    m_chineseSystem = SystemLanguage::defaultLangId() == SystemLanguage::kChinesePrc;
    // Without a Chinese system language the record with value 0 is not offered below, so a stored
    // 0 would have no row. English, stored as 1, replaces it in the document, the settings and the
    // member.
    if (!m_chineseSystem && m_language == 0) {
        doc->setLanguageType(LanguageEnglish);
        settings.SetLanguage(1);
        m_language = 1;
    }
    int currentLanguage = 0;
    for (const LangStruct& record : langUnit) {
        if (!m_chineseSystem && record.value == 0)
            continue;
        // count() before addItem is the row this record is about to get. It differs from the table
        // row once a record is skipped: with value 0 left out, the next record lands in row 0.
        if (record.value == m_language)
            currentLanguage = m_ui.langSelCombo->count();
        m_ui.langSelCombo->addItem(QCoreApplication::translate("QObject", record.name));
    }
    m_ui.langSelCombo->setCurrentIndex(currentLanguage);

    m_heightUnit = static_cast<enumHeightUnit>(fillUnits(m_ui.heightComboBox, heightUnit, height));
    m_disUnit = static_cast<enumDisUnit>(fillUnits(m_ui.disComboBox, disUnit, distance));
    m_areaUnit = static_cast<enumAreaFormat>(fillUnits(m_ui.areaComboBox, areaUnit, area));
    SetTexts();
}

// Runs at the end of FillBoxes and after a language change. setItemText keeps the selected row and
// does not emit currentIndexChanged, so the call from LanguageChanged starts no second round.
void CPfrmSetView::SetTexts()
{
    setWindowTitle(QCoreApplication::translate("frmSetViewClass", "Form"));
    m_ui.langHeading->setText(tr("Language Set"));
    m_ui.langLabel->setText(tr("Language"));
    m_ui.unitHeading->setText(tr("Unit Set"));
    m_ui.heightLabel->setText(tr("Height"));
    m_ui.disLabel->setText(tr("Dist&Spd"));
    m_ui.areaLabel->setText(tr("Area"));
    // Bounded by both the box and the text array: rows beyond the texts keep the name from their
    // table, and neither side is indexed past its end.
    for (int i = 0; i < m_ui.heightComboBox->count() && i < int(std::size(kHeightTexts)); ++i)
        m_ui.heightComboBox->setItemText(i, tr(kHeightTexts[i]));
    for (int i = 0; i < m_ui.disComboBox->count() && i < int(std::size(kDistanceTexts)); ++i)
        m_ui.disComboBox->setItemText(i, tr(kDistanceTexts[i]));
    for (int i = 0; i < m_ui.areaComboBox->count() && i < int(std::size(kAreaTexts)); ++i)
        m_ui.areaComboBox->setItemText(i, tr(kAreaTexts[i]));
    // No record was skipped in this case, so box row and langUnit row are the same. In the other
    // case they are not, and only row 0 is renamed.
    if (m_chineseSystem) {
        for (int i = 0; i < m_ui.langSelCombo->count() && i < int(std::size(langUnit)); ++i)
            m_ui.langSelCombo->setItemText(
                i, QCoreApplication::translate("QObject", langUnit[i].name));
    } else if (m_ui.langSelCombo->count() > 0) {
        m_ui.langSelCombo->setItemText(0, QCoreApplication::translate("QObject", "En"));
    }
}

QString CPfrmSetView::GetTitleName()
{
    return tr("View Setting");
}

void CPfrmSetView::heightChanged(int index)
{
    m_heightUnit = static_cast<enumHeightUnit>(valueAt(heightUnit, index));
}

void CPfrmSetView::disChanged(int index)
{
    m_disUnit = static_cast<enumDisUnit>(valueAt(disUnit, index));
}

void CPfrmSetView::areaChanged(int index)
{
    m_areaUnit = static_cast<enumAreaFormat>(valueAt(areaUnit, index));
}

// Takes the units from the members, not from the boxes. LanguageChanged sets the language before
// calling this, so one SaveConfig follows both changes.
void CPfrmSetView::StoreUnits()
{
    CPDocument* doc = GetDoc();
    CPAppSettings& settings = doc->GetSettings();
    settings.SetHeightUnit(m_heightUnit);
    settings.SetDisUnit(m_disUnit);
    settings.SetAreaUnit(m_areaUnit);
    doc->SaveConfig();
}

// On a Chinese system row 1 means English and any other row Chinese, and the row number itself is
// stored. Elsewhere the row is ignored: English is set and 1 is stored.
void CPfrmSetView::LanguageChanged(int index)
{
    CPDocument* doc = GetDoc();
    LanguageType language = LanguageEnglish;
    int stored = 1;
    if (m_chineseSystem) {
        language = index == 1 ? LanguageEnglish : LanguageChinese;
        stored = index;
    }
    // Comes before SetTexts, which has to look up the captions for the language chosen here.
    doc->setLanguageType(language);
    m_language = stored;
    doc->GetSettings().SetLanguage(stored);
    StoreUnits();
    SetTexts();
    UpdateTitleBarPageName();
}

void CPfrmSetView::GoBack()
{
    CPSound::Beep();
    // The unit slots have stored nothing so far; without this call a unit changed since the last
    // store would be lost.
    StoreUnits();
    SaveFormImage();
    g_MainFrm->GoBack(true);
}
