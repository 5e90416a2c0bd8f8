/*
 * Lets the user tie the barometer to a known height and set two switches, automatic calibration
 * and automatic recording. Opening the page fills the fields from the current sample and the
 * settings, and while it is shown each GPS update refreshes the pressure. Nothing typed or ticked
 * takes effect until OnOKBtnClicked, which calibrates if it can, stores the switches and goes
 * back. Cancel leaves without storing, and the next opening loads the switches from the settings
 * again.
 */
#include "app/tools/frmAltimeterJz.h"

#include "barometer/Barometer.h"
#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "gnss/CGPSMan.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* made = new QLabel(text, parent);
    // The object name is what style sheet selectors and findChild go by, so renaming a label here
    // can lose its style.
    made->setObjectName(QLatin1String(name));
    return made;
}

} // namespace

frmAltimeterJz::frmAltimeterJz(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmAltimeterJz"));
    buildLayout();
    setFormStyleSheet(QStringLiteral(":/STYLE/AltimeterJz.qss"));
    // The edit owns the validator and deletes it. The C locale makes the field expect a decimal
    // point on every system, matching the parsing in HeightInMetres. A validator still lets
    // unfinished text such as "-" stand in the field, so OK has to parse again.
    auto* validator = new QDoubleValidator(-1000000000.0, 1000000000.0, 10, m_heightEdit);
    validator->setLocale(QLocale::c());
    m_heightEdit->setValidator(validator);
    connect(m_cancelBtn, &QPushButton::clicked, this, &frmAltimeterJz::OnBackClicked);
    connect(m_okBtn, &QPushButton::clicked, this, &frmAltimeterJz::OnOKBtnClicked);
}

frmAltimeterJz::~frmAltimeterJz() = default;

void frmAltimeterJz::buildLayout()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    setFixedSize(static_cast<int>(240 * rx), static_cast<int>(300 * ry));
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setMinimumSize(static_cast<int>(236 * rx), static_cast<int>(255 * ry));
    // A style sheet without a selector also applies to the child widgets, which is why the height
    // field below sets its own white background.
    frame->setStyleSheet(QStringLiteral("background-color: rgba(206, 206, 206, 255);"));
    auto* grid = new QGridLayout(frame);
    // The grid has four columns: switch titles span the first three, and the last holds the check
    // boxes and units.
    grid->addWidget(label(frame, "label_4", tr("Auto Start")), 0, 0, 1, 3);
    m_autoStart = new QCheckBox(frame);
    m_autoStart->setObjectName(QStringLiteral("cb_autoStart"));
    grid->addWidget(m_autoStart, 0, 3);
    QLabel* calib = label(frame, "label_3", tr("GPS Auto Calib"));
    QFont big = calib->font();
    big.setPointSize(16);
    calib->setFont(big);
    grid->addWidget(calib, 1, 0, 1, 3);
    m_autoCalib = new QCheckBox(frame);
    m_autoCalib->setObjectName(QStringLiteral("cb_autoCalib"));
    grid->addWidget(m_autoCalib, 1, 3);
    QLabel* pressureTitle = label(frame, "label", tr("气压:"));
    pressureTitle->setMinimumWidth(static_cast<int>(70 * rx));
    grid->addWidget(pressureTitle, 2, 0);
    // This text is replaced by OnGpsUpdated, which slotBeforeShow calls on each opening.
    m_pressure = label(frame, "BLabel", QStringLiteral("1003"));
    grid->addWidget(m_pressure, 2, 1, 1, 2);
    QLabel* pascal = label(frame, "label_5", tr("帕"));
    pascal->setFixedWidth(static_cast<int>(25 * rx));
    grid->addWidget(pascal, 2, 3);
    QLabel* heightTitle = label(frame, "label_2", tr("高度:"));
    heightTitle->setMinimumWidth(static_cast<int>(70 * rx));
    grid->addWidget(heightTitle, 3, 0);
    m_heightEdit = new CPMyLineEdit(frame);
    m_heightEdit->setObjectName(QStringLiteral("HLEdit"));
    m_heightEdit->setFixedHeight(static_cast<int>(25 * ry));
    m_heightEdit->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    grid->addWidget(m_heightEdit, 3, 1, 1, 2);
    m_unit = label(frame, "hLabelUnit", tr("米"));
    m_unit->setFixedWidth(static_cast<int>(25 * rx));
    grid->addWidget(m_unit, 3, 3);

    m_cancelBtn = new QPushButton(tr("取 消"), this);
    m_cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    m_okBtn = new QPushButton(tr("确 定"), this);
    m_okBtn->setObjectName(QStringLiteral("OKBtn"));
    for (QPushButton* button : {m_cancelBtn, m_okBtn}) {
        button->setFlat(true);
        button->setFixedSize(static_cast<int>(78 * rx), static_cast<int>(37 * ry));
        QFont font = button->font();
        font.setPointSize(16);
        button->setFont(font);
    }
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_cancelBtn);
    buttons->addStretch(1);
    buttons->addWidget(m_okBtn);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(2, 2, 2, 2);
    page->addWidget(frame);
    page->addStretch(1);
    page->addLayout(buttons);
}

QString frmAltimeterJz::GetTitleName()
{
    // The text is looked up under the context "QObject", not under this class; tr() would search a
    // different context and miss a translation filed there.
    return QCoreApplication::translate("QObject", "Alt Cal");
}

void frmAltimeterJz::slotBeforeShow()
{
    BAROMETER_DATA sample{};
    // Without a sample the field keeps whatever text it had.
    if (Barometer_GetCurrentData(&sample))
        m_heightEdit->setText(frameGlobal::GetStrForHeightNumber(sample.barometerheight));
    // Called directly so that the pressure is there at once and not only after the next GPS
    // update.
    OnGpsUpdated();
    m_unit->setText(frameGlobal::GetStrForHeightUnit());
    // The unique connection keeps a second show without a hide between from making the slot run
    // twice per update.
    if (CPDocument* doc = GetDoc())
        connect(doc->GetGpsMain(), &CGPSMan::GPSUpdated, this, &frmAltimeterJz::OnGpsUpdated,
                Qt::UniqueConnection);
    UpdateTitleBarPageName();
}

void frmAltimeterJz::slotFinishShow()
{
    const CPDocument* doc = GetDoc();
    if (!doc)
        return;
    // Loading the boxes on each opening drops ticks left over from a cancelled visit.
    m_autoCalib->setChecked(doc->GetSettings().GetGpsAuto() != 0);
    m_autoStart->setChecked(doc->GetSettings().GetAutoRecord());
}

void frmAltimeterJz::slotBeforeHide()
{
    if (CPDocument* doc = GetDoc())
        disconnect(doc->GetGpsMain(), &CGPSMan::GPSUpdated, this, &frmAltimeterJz::OnGpsUpdated);
}

void frmAltimeterJz::OnGpsUpdated()
{
    // The GPS signal serves only as a clock here; the value shown is fetched from the barometer.
    BAROMETER_DATA sample{};
    if (Barometer_GetCurrentData(&sample))
        m_pressure->setText(QString::number(sample.pressure));
    else
        m_pressure->setText(QStringLiteral("- -"));
}

bool frmAltimeterJz::HeightInMetres(const QString& text, int heightUnit, float& metres)
{
    bool ok = false;
    const double typed = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(typed))
        return false;
    // metres is written only when true is returned. With feet, "100" becomes 100 * 0.3048009,
    // about 30.48; in metric units it stays 100.
    switch (heightUnit) {
    case HeightMetric:
        metres = static_cast<float>(typed);
        return true;
    case HeightFoot:
        metres = static_cast<float>(typed * kFeetToMetres);
        return true;
    default:
        return false;
    }
}

void frmAltimeterJz::showMessage(const QString& text)
{
    if (!g_MainFrm)
        return;
    // The box lives on the stack, so ShowMessageBox must be finished with it by the time it
    // returns.
    CPMsgDialog box(text);
    box.AddButton(tr("OK"));
    g_MainFrm->ShowMessageBox(&box);
}

void frmAltimeterJz::OnOKBtnClicked()
{
    CPSound::Beep();
    // With no document there is nowhere to store anything, so the page stays open unchanged.
    CPDocument* doc = GetDoc();
    if (!doc)
        return;
    CPAppSettings& settings = doc->GetSettings();
    // A calibration needs a sample to measure against and a height to give it; the switches
    // are stored whatever the height field holds.
    BAROMETER_DATA sample{};
    const bool sampled = Barometer_GetCurrentData(&sample);
    float metres = 0.0f;
    const bool typed = HeightInMetres(m_heightEdit->text(), settings.GetHeightUnit(), metres);
    // Both conditions were worked out beforehand because the messages further down need them
    // again.
    if (sampled && typed)
        Barometer_SetCalibrationData(metres);
    settings.SetGpsAuto(m_autoCalib->isChecked());
    settings.SetAutoRecord(m_autoStart->isChecked());
    doc->SaveConfig();
    // The settings alone serve later starts; this call passes the automatic calibration switch to
    // the running barometer. The recording switch is only stored here.
    Barometer_SetCalibration(m_autoCalib->isChecked() ? 1 : 0);
    // One message at most: a missing sample is reported ahead of a bad height, since correcting
    // the text would not help then. The page goes back after either message.
    if (!sampled)
        showMessage(tr("No barometer data, the height is not calibrated!"));
    else if (!typed)
        showMessage(tr("Not a valid height, the height is not calibrated!"));
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

void frmAltimeterJz::OnBackClicked()
{
    CPSound::Beep();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}
