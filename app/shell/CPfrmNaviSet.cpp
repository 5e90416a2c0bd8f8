/*
 * Edits three navigation settings: the arrival alarm distance, whether navigation stops on
 * arrival, and whether the current position is kept visible on the map. The constructor builds the
 * form and fills the choices, and slotBeforeShow loads the stored values into them. Nothing is
 * written while the user edits. GoBack checks the distance, stores all three values, saves the
 * configuration and only then leaves the page.
 */
#include "app/shell/CPfrmNaviSet.h"

#include "app/shell/SettingsForm.h"
#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kMinDistance = 2;
constexpr int kMaxDistance = 1000;

// Looks texts up under the form's own translation context, so the label texts must be listed under
// this name in the translations.
QString form(const char* text)
{
    return QCoreApplication::translate("frmNaviSetClass", text);
}

} // namespace

CPfrmNaviSet::CPfrmNaviSet(QWidget* parent) : CPFormBase(parent)
{
    // Must run first, because everything below uses the widgets it puts into m_ui.
    setupForm();
    setFormStyleSheet(QStringLiteral(":/STYLE/NaviSetting.qss"));
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    const QSize page(static_cast<int>(240 * rx), static_cast<int>(300 * ry));
    setMinimumSize(page);
    setMaximumSize(page);
    const QSize label(static_cast<int>(105 * rx), static_cast<int>(25 * ry));
    for (QLabel* fixed : {m_ui.ptNaviMinDisLabel, m_ui.curPosVislabel}) {
        fixed->setMinimumSize(label);
        fixed->setMaximumSize(label);
    }
    // The stop label gets 160 units of width for language 1 and 105 otherwise. This is decided
    // once, when the page is built, and a missing document counts as not English.
    const bool english = GetDoc() && GetDoc()->GetSettings().GetLanguage() == 1;
    const QSize stopLabel(static_cast<int>((english ? 160 : 105) * rx), static_cast<int>(25 * ry));
    m_ui.IsStopNavilabel->setMinimumSize(stopLabel);
    m_ui.IsStopNavilabel->setMaximumSize(stopLabel);

    SettingsForm::numberEdit(m_ui.disParaCombo, kMinDistance, kMaxDistance);
    // The presets run from the lower to the upper limit, so each one can be accepted by the range
    // set above.
    for (const char* distance : {"2", "5", "10", "20", "50", "100", "500", "1000"})
        m_ui.disParaCombo->addItem(QString::fromLatin1(distance));
    // Eight presets with at most seven visible, so the list may have to scroll to reach the last
    // one.
    m_ui.disParaCombo->setMaxVisibleItems(7);
    // The order matters: slotBeforeShow and GoBack take index 0 as yes and index 1 as no.
    for (QComboBox* yesNo : {m_ui.stopNaviCombo, m_ui.curPosVisCombo}) {
        yesNo->addItem(tr("Yes"));
        yesNo->addItem(tr("No"));
    }
    // Applied after the items are added, with one scaled height for all three boxes.
    const int itemHeight = static_cast<int>(23 * ry);
    for (QComboBox* box : {m_ui.disParaCombo, m_ui.stopNaviCombo, m_ui.curPosVisCombo})
        ReSetComboxItemHeight(itemHeight, box);

    connect(m_ui.backBtn, &QPushButton::clicked, this, &CPfrmNaviSet::GoBack);
}

CPfrmNaviSet::~CPfrmNaviSet() = default;

void CPfrmNaviSet::setupForm()
{
    setObjectName(QStringLiteral("frmNaviSetClass"));
    auto* outer = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* rows = new QVBoxLayout(group);
    m_ui.ptNaviMinDisLabel = SettingsForm::label(group, QStringLiteral("ptNaviMinDisLabel"));
    m_ui.disParaCombo = SettingsForm::combo(group, QStringLiteral("disParaCombo"));
    m_ui.disUnitLabel = SettingsForm::label(group, QStringLiteral("disUnitLabel"));
    m_ui.IsStopNavilabel = SettingsForm::label(group, QStringLiteral("IsStopNavilabel"));
    m_ui.stopNaviCombo = SettingsForm::combo(group, QStringLiteral("stopNaviCombo"));
    auto* distanceRow = new QHBoxLayout();
    distanceRow->addWidget(m_ui.ptNaviMinDisLabel);
    // The stretch gives the box the spare width of the row, while the labels keep the fixed sizes
    // set in the constructor or their natural size.
    distanceRow->addWidget(m_ui.disParaCombo, 1);
    distanceRow->addWidget(m_ui.disUnitLabel);
    auto* stopRow = new QHBoxLayout();
    stopRow->addWidget(m_ui.IsStopNavilabel);
    stopRow->addWidget(m_ui.stopNaviCombo, 1);
    rows->addLayout(distanceRow);
    rows->addLayout(stopRow);
    auto* visGroup = new QGroupBox(this);
    visGroup->setObjectName(QStringLiteral("groupBoxVisRect"));
    auto* visRow = new QHBoxLayout(visGroup);
    m_ui.curPosVislabel = SettingsForm::label(visGroup, QStringLiteral("curPosVislabel"));
    m_ui.curPosVisCombo = SettingsForm::combo(visGroup, QStringLiteral("curPosVisCombo"));
    visRow->addWidget(m_ui.curPosVislabel);
    visRow->addWidget(m_ui.curPosVisCombo);
    outer->addWidget(group);
    outer->addWidget(visGroup);
    // Takes up the spare height, which keeps the groups at the top and the back button at the
    // bottom.
    outer->addStretch(1);
    auto* bottom = new QHBoxLayout();
    m_ui.backBtn =
        SettingsForm::backButton(this, QStringLiteral("backBtn"), GetResizeX(), GetResizeY());
    bottom->addWidget(m_ui.backBtn);
    bottom->addStretch(1);
    outer->addLayout(bottom);
    retranslateForm();
}

void CPfrmNaviSet::retranslateForm()
{
    setWindowTitle(form("Form"));
    m_ui.ptNaviMinDisLabel->setText(form("点到达报警"));
    m_ui.disUnitLabel->setText(form("米"));
    m_ui.IsStopNavilabel->setText(form("到达后停止导航"));
    m_ui.curPosVislabel->setText(form("当前位置可见"));
}

QString CPfrmNaviSet::GetTitleName()
{
    return tr("Navi Setting");
}

// Needs an existing document, although the constructor can do without one. The stored values are
// loaded on every show, so edits that GoBack did not store are replaced.
void CPfrmNaviSet::slotBeforeShow()
{
    // Sets the label texts again on each show, so a translation installed after the page was built
    // takes effect here.
    retranslateForm();
    const CPAppSettings& settings = GetDoc()->GetSettings();
    SettingsForm::showNumber(m_ui.disParaCombo, settings.GetPointNaviMinDis());
    // True selects index 0, yes, and false index 1, no; GoBack reverses this by comparing the
    // index with 0.
    m_ui.stopNaviCombo->setCurrentIndex(settings.GetIsStopNaviOnArravied() ? 0 : 1);
    m_ui.curPosVisCombo->setCurrentIndex(settings.GetCurPosVisInMap() ? 0 : 1);
    UpdateTitleBarPageName();
}

void CPfrmNaviSet::GoBack()
{
    // Sounds on every press, also when the distance is then refused.
    CPSound::Beep();
    // A distance outside its limits is refused, never pulled onto one: the page stays open.
    if (!SettingsForm::typedNumbersAccepted({m_ui.disParaCombo}))
        return;
    CPDocument* doc = GetDoc();
    CPAppSettings& settings = doc->GetSettings();
    // The text is read as a decimal number and the cast drops its fraction, so 12.7 would be
    // stored as 12. The check above has to come first, because nothing here limits the value.
    settings.SetPointNaviMinDis(static_cast<int>(m_ui.disParaCombo->currentText().toDouble()));
    settings.SetIsStopNaviOnArravied(m_ui.stopNaviCombo->currentIndex() == 0);
    settings.SetCurPosVisInMap(m_ui.curPosVisCombo->currentIndex() == 0);
    // Saved once, after all three setters, so the configuration is written with the complete set
    // of values.
    doc->SaveConfig();
    SaveFormImage();
    // Comes last, so the values are stored and saved before the page is left.
    g_MainFrm->GoBack(true);
}
