/*
 * Builds the page that edits how recording takes its points and moves the values between its combo
 * boxes and the application settings. The constructor lays out seven rows, sets number limits and
 * fills the preset lists; slotBeforeShow then refreshes the labels and loads the stored values.
 * Nothing is written while the user edits. GoBack first checks the five number fields, and only
 * then does StoreControls copy the controls into the settings, pass changed start numbers to the
 * live recorders and save the configuration. The seven rows are addressed by index, so the name,
 * text and combo tables must keep the same order.
 */
#include "app/shell/CPfrmRecordSet.h"

#include "app/shell/SettingsForm.h"
#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/mapview/record/CPPolygonRecorder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Presets stay inside the limits the constructor sets: times reach 120 of 600, distances 1000 of
// 10000.
const char* const kTimeItems[] = {"1", "2", "5", "10", "20", "30", "60", "120"};
const char* const kDistanceItems[] = {"1", "2", "5", "10", "20", "50", "100", "500", "1000"};
const char* const kIndexItems[] = {"1", "10", "50", "100", "200", "500", "800", "1000"};

// The array is taken by reference so that its length N is deduced and the loop needs no separate
// count.
template <size_t N>
void addItems(QComboBox* combo, const char* const (&items)[N])
{
    for (const char* item : items)
        combo->addItem(QString::fromLatin1(item));
}

// Texts of the form rows (labels in the form's context).
const char* const kRowTexts[] = {"线采集模式",     "面采集模式",     "时间间隔",      "距离间隔",
                                 "点采集起始索引", "线采集起始索引", "面采集起始索引"};
const char* const kRowNames[] = {"label",           "label_2",        "timeParaLabel",
                                 "disParaLabel",    "label_pt_index", "label_line_index",
                                 "label_poly_index"};

// A stored interval without its fraction; a value that is no number reads as 0.
qint64 truncated(double value)
{
    // The clamp comes before the cast because converting a double beyond the range of qint64 is
    // undefined. The fraction is cut toward zero, so 5.9 gives 5 and -0.5 gives 0.
    return std::isfinite(value) ? static_cast<qint64>(std::clamp(std::trunc(value), -1e15, 1e15))
                                : 0;
}

// Positions are fixed by the constructor, which adds time first and distance second. A mode that
// is neither leaves the combo's selection as it was.
void selectMode(QComboBox* combo, GIS_MODE mode)
{
    if (mode == GisModeTime)
        combo->setCurrentIndex(0);
    else if (mode == GisModeDistance)
        combo->setCurrentIndex(1);
}

// Inverse of selectMode. Position 1 is distance; any other position, including -1 for no
// selection, counts as time.
GIS_MODE modeOf(const QComboBox* combo)
{
    return combo->currentIndex() == 1 ? GisModeDistance : GisModeTime;
}

} // namespace

CPfrmRecordSet::CPfrmRecordSet(QWidget* parent) : CPFormBase(parent)
{
    // The widgets must exist before the sizes, limits and items below are applied to them through
    // m_ui.
    setupForm();
    setFormStyleSheet(QStringLiteral(":/STYLE/RecordSetting.qss"));
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    // Equal minimum and maximum pin the page to its scaled size. With both factors at 1.5 it is
    // 360 by 450, and the labels below become 157 by 37 after the casts drop the fractions.
    const QSize page(static_cast<int>(240 * rx), static_cast<int>(300 * ry));
    setMinimumSize(page);
    setMaximumSize(page);
    const QSize label(static_cast<int>(105 * rx), static_cast<int>(25 * ry));
    // Replaces the unscaled 105 by 25 minimum from setupForm.
    for (QLabel* rowLabel : m_ui.rowLabels) {
        rowLabel->setMinimumSize(label);
        rowLabel->setMaximumSize(label);
    }
    // Nine distances are offered, so the opened list scrolls.
    m_ui.disParaCombo->setMaxVisibleItems(7);

    // Each pair is the lowest and highest number accepted in that field; GoBack checks the typed
    // texts before they are stored.
    SettingsForm::numberEdit(m_ui.timeParaCombo, 1, 600);
    SettingsForm::numberEdit(m_ui.disParaCombo, 1, 10000);
    SettingsForm::numberEdit(m_ui.ptIndexCombo, 1, 10000);
    SettingsForm::numberEdit(m_ui.lineIndexCombo, 1, 10000);
    SettingsForm::numberEdit(m_ui.polyIndexCombo, 1, 10000);

    // The order matters: selectMode and modeOf rely on time being item 0 and distance item 1.
    for (QComboBox* modes : {m_ui.lineModeCombo, m_ui.polyModeCombo}) {
        modes->addItem(tr("Time Mode"));
        modes->addItem(tr("Distance Mode"));
    }
    addItems(m_ui.timeParaCombo, kTimeItems);
    addItems(m_ui.disParaCombo, kDistanceItems);
    for (QComboBox* index : {m_ui.ptIndexCombo, m_ui.lineIndexCombo, m_ui.polyIndexCombo})
        addItems(index, kIndexItems);
    const int itemHeight = static_cast<int>(ry * 23);
    for (QComboBox* combo :
         {m_ui.lineModeCombo, m_ui.polyModeCombo, m_ui.timeParaCombo, m_ui.disParaCombo,
          m_ui.ptIndexCombo, m_ui.lineIndexCombo, m_ui.polyIndexCombo})
        ReSetComboxItemHeight(itemHeight, combo);

    connect(m_ui.backBtn, &QPushButton::clicked, this, &CPfrmRecordSet::GoBack);
}

CPfrmRecordSet::~CPfrmRecordSet() = default;

void CPfrmRecordSet::setupForm()
{
    setObjectName(QStringLiteral("frmRecordSetClass"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(3);
    outer->setContentsMargins(3, 3, 3, 3);
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* rows = new QVBoxLayout(group);
    rows->setObjectName(QStringLiteral("verticalLayout"));
    rows->setSpacing(3);
    rows->setContentsMargins(3, 3, 3, 3);

    // Addresses of the m_ui members, so the loop can fill each one as it creates the combo. Entry
    // n here, in comboNames, in kRowNames and in kRowTexts describes the same row; inserting a row
    // means changing all four, the loop bounds, the rowLabels array and the unit test for rows 2
    // and 3.
    QComboBox** combos[] = {&m_ui.lineModeCombo, &m_ui.polyModeCombo, &m_ui.timeParaCombo,
                            &m_ui.disParaCombo,  &m_ui.ptIndexCombo,  &m_ui.lineIndexCombo,
                            &m_ui.polyIndexCombo};
    const char* const comboNames[] = {"lineModeCombo", "polyModeCombo", "timeParaCombo",
                                      "disParaCombo",  "ptIndexCombo",  "lineIndexCombo",
                                      "polyIndexCombo"};
    for (int row = 0; row < 7; ++row) {
        auto* line = new QHBoxLayout();
        line->setSpacing(2);
        QLabel* label = SettingsForm::label(group, QString::fromLatin1(kRowNames[row]));
        label->setMinimumSize(105, 25);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_ui.rowLabels[row] = label;
        QComboBox* combo = SettingsForm::combo(group, QString::fromLatin1(comboNames[row]));
        combo->setMinimumHeight(25);
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        *combos[row] = combo;
        line->addWidget(label);
        line->addWidget(combo);
        // Rows 2 and 3 are the time and distance intervals, which get a unit label behind the
        // field.
        if (row == 2 || row == 3) {
            QLabel* unit = SettingsForm::label(
                group, QString::fromLatin1(row == 2 ? "timeUnitLabel" : "disUnitLabel"));
            unit->setMinimumHeight(20);
            (row == 2 ? m_ui.timeUnitLabel : m_ui.disUnitLabel) = unit;
            line->addWidget(unit);
        }
        rows->addLayout(line);
    }
    outer->addWidget(group);
    outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(0);
    m_ui.backBtn =
        SettingsForm::backButton(this, QStringLiteral("backBtn"), GetResizeX(), GetResizeY());
    bottom->addWidget(m_ui.backBtn);
    bottom->addItem(new QSpacerItem(168, 41, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(bottom);
    // Runs last because it sets texts on labels the loop has just created.
    retranslateForm();
}

// The lookup uses the form's own context, not the class context that tr() uses, so translations of
// these labels must be filed under frmRecordSetClass. slotBeforeShow calls it again, which lets
// the labels follow a language changed since construction.
void CPfrmRecordSet::retranslateForm()
{
    setWindowTitle(QCoreApplication::translate("frmRecordSetClass", "Form"));
    for (int row = 0; row < 7; ++row)
        m_ui.rowLabels[row]->setText(
            QCoreApplication::translate("frmRecordSetClass", kRowTexts[row]));
    m_ui.timeUnitLabel->setText(QCoreApplication::translate("frmRecordSetClass", "秒"));
    m_ui.disUnitLabel->setText(QCoreApplication::translate("frmRecordSetClass", "米"));
}

QString CPfrmRecordSet::GetTitleName()
{
    return tr("Acquisition Setting");
}

// Reloading here discards edits left from an earlier visit that did not end in a successful
// GoBack.
void CPfrmRecordSet::slotBeforeShow()
{
    retranslateForm();
    LoadControls();
    UpdateTitleBarPageName();
}

void CPfrmRecordSet::LoadControls()
{
    const CPAppSettings& settings = GetDoc()->GetSettings();
    selectMode(m_ui.lineModeCombo, settings.GetGisLineMode());
    selectMode(m_ui.polyModeCombo, settings.GetGisPolyMode());
    SettingsForm::showNumber(m_ui.timeParaCombo, settings.GetGisTimePara());
    // The distance is stored as a double but shown whole, so 2.7 appears as 2.
    SettingsForm::showNumber(m_ui.disParaCombo, truncated(settings.GetGisDisPara()));
    SettingsForm::showNumber(m_ui.ptIndexCombo, settings.GetptIndexPara());
    SettingsForm::showNumber(m_ui.lineIndexCombo, settings.GetlineIndexPara());
    SettingsForm::showNumber(m_ui.polyIndexCombo, settings.GetpolyIndexPara());
}

void CPfrmRecordSet::StoreControls()
{
    CPDocument* doc = GetDoc();
    CPAppSettings& settings = doc->GetSettings();
    settings.SetGisLineMode(modeOf(m_ui.lineModeCombo));
    settings.SetGisPolyMode(modeOf(m_ui.polyModeCombo));
    settings.SetGisTimePara(static_cast<unsigned>(m_ui.timeParaCombo->currentText().toInt()));
    settings.SetGisDisPara(m_ui.disParaCombo->currentText().toDouble());

    // A changed start number goes at once to its recorder, which names its next object from it.
    CPGisRecordCtrl* records = doc->GetRecordCtrl();
    // Does nothing when the number equals the stored one, so an untouched field leaves its
    // recorder alone. With 10 stored, typing 50 sets the setting to 50 and then hands 50 to the
    // recorder.
    const auto storeIndex = [](const QComboBox* combo, unsigned stored, auto setStored,
                               auto recorder) {
        const int index = combo->currentText().toInt();
        if (static_cast<unsigned>(index) == stored)
            return;
        setStored(static_cast<unsigned>(index));
        if (CPGisRecorder* target = recorder())
            target->OnLstIndexChanged(index);
    };
    // The recorder is looked up inside a lambda, so this happens only after a change was found.
    // Without a record controller the lookup gives null and just the setting is updated; the line
    // and polygon calls below work the same way.
    storeIndex(
        m_ui.ptIndexCombo, settings.GetptIndexPara(),
        [&settings](unsigned value) { settings.SetptIndexPara(value); },
        [records]() -> CPGisRecorder* { return records ? records->GetPointRecorder() : nullptr; });
    storeIndex(
        m_ui.lineIndexCombo, settings.GetlineIndexPara(),
        [&settings](unsigned value) { settings.SetlineIndexPara(value); },
        [records]() -> CPGisRecorder* { return records ? records->GetLineRecorder() : nullptr; });
    storeIndex(
        m_ui.polyIndexCombo, settings.GetpolyIndexPara(),
        [&settings](unsigned value) { settings.SetpolyIndexPara(value); },
        [records]() -> CPGisRecorder* {
            return records ? records->GetPolygonRecorder() : nullptr;
        });
    doc->SaveConfig();
}

void CPfrmRecordSet::GoBack()
{
    CPSound::Beep();
    // A number outside its limits, or none, is refused, never replaced: the page stays open.
    if (!SettingsForm::typedNumbersAccepted({m_ui.timeParaCombo, m_ui.disParaCombo,
                                             m_ui.ptIndexCombo, m_ui.lineIndexCombo,
                                             m_ui.polyIndexCombo}))
        return;
    // The settings are stored before the page switch, so the page shown next can already read the
    // new values.
    StoreControls();
    SaveFormImage();
    g_MainFrm->GoBack(true);
}
