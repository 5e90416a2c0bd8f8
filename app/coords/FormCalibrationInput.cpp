/*
 * Lets the user enter one control-point pair and hands it back through the shared g_CalibPtInput.
 * The record is loaded into the two point fields before the page is shown, and OK reads the fields
 * back into it, emits completed and leaves. The source point can also come from the receiver,
 * either from one fix or as a running mean that grows with each GPSUpdated signal. Both ways go
 * through SourceAverage, which rejects fixes without a position, and through showSource, which
 * keeps record and field in step.
 */
#include "app/coords/FormCalibrationInput.h"

#include "app/coords/CalibPtPair.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/WidgetPointInput.h"
#include "gnss/CGPSMan.h"
#include "gnss/CPGpsInfo.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kLayoutContext = "FormCalibrationInput";
constexpr int kPageWidth = 240;
constexpr int kPageHeight = 300;
constexpr int kBoxWidth = 234;
constexpr int kBoxHeight = 132;
constexpr int kButtonWidth = 55;
constexpr int kButtonHeight = 23;
constexpr int kPointHeight = 110;

} // namespace

bool SourceAverage::usable(const CPGpsInfo& fix)
{
    return fix.nFixMode == 2 || fix.nFixMode == 3;
}

// The old mean is cleared before the fix is tested, so after a refusal the count is 0 and the
// earlier average is gone.
bool SourceAverage::start(const CPGpsInfo& fix)
{
    m_count = 0;
    m_mean = ST_PT();
    return add(fix);
}

// Updates the mean without storing the samples; x takes latitude, y longitude and h height. With
// two fixes averaging 30.1 in latitude, a third at 30.4 gives (2 * 30.1 + 30.4) / 3 = 30.2. A
// refused fix leaves mean and count as they were.
bool SourceAverage::add(const CPGpsInfo& fix)
{
    if (!usable(fix))
        return false;
    const double n = double(m_count);
    m_mean.x = (n * m_mean.x + fix.dLat) / (n + 1.0);
    m_mean.y = (n * m_mean.y + fix.dLon) / (n + 1.0);
    m_mean.h = (n * m_mean.h + fix.dHeight) / (n + 1.0);
    ++m_count;
    return true;
}

FormCalibrationInput::FormCalibrationInput(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("FormCalibrationInput"));
    buildForm();
    setFormStyleSheet(QStringLiteral(":/STYLE/CalibrationInput.qss"));
    // Fetched once and null without a document, so each later use tests it.
    m_gps = GetDoc() ? GetDoc()->GetGpsMain() : nullptr;
    connect(m_okBtn, &QPushButton::clicked, this, &FormCalibrationInput::onBtnOk);
    connect(m_localBtn, &QPushButton::clicked, this, &FormCalibrationInput::onBtnLocal);
    connect(m_backBtn, &QPushButton::clicked, this, &FormCalibrationInput::onBtnBack);
    connect(m_averBtn, &QPushButton::clicked, this, &FormCalibrationInput::onBtnAve);
}

FormCalibrationInput::~FormCalibrationInput() = default;

QString FormCalibrationInput::GetTitleName()
{
    return tr("Calibration Point Input");
}

void FormCalibrationInput::buildForm()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(3);
    // Creates the group box with the point field inside it and returns the field through the
    // reference parameter, so one call sets up both members.
    auto makeBox = [this](const char* name, WidgetPointInput*& point) {
        auto* box = new QGroupBox(this);
        box->setObjectName(QLatin1String(name));
        box->setAlignment(Qt::AlignHCenter);
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(2, 2, 2, 2);
        point = new WidgetPointInput(box);
        inner->addWidget(point);
        return box;
    };
    m_sourceBox = makeBox("groupBox_2", m_source);
    m_source->setObjectName(QStringLiteral("source"));
    m_targetBox = makeBox("groupBox", m_target);
    m_target->setObjectName(QStringLiteral("target"));
    grid->addWidget(m_sourceBox, 0, 0);
    grid->addWidget(m_targetBox, 1, 0);
    grid->setRowStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    auto makeButton = [this, buttons](const char* name) {
        auto* button = new QPushButton(this);
        button->setObjectName(QLatin1String(name));
        buttons->addWidget(button);
        return button;
    };
    m_backBtn = makeButton("btn_back");
    m_localBtn = makeButton("btn_local");
    m_averBtn = makeButton("btn_Aver");
    m_okBtn = makeButton("btn_ok");
    grid->addLayout(buttons, 3, 0);
    // Must come last, because it writes to the boxes and buttons made above.
    applyTexts();
}

void FormCalibrationInput::applyTexts()
{
    m_sourceBox->setTitle(QCoreApplication::translate(kLayoutContext, "Source Coord"));
    m_targetBox->setTitle(QCoreApplication::translate(kLayoutContext, "Target Coord"));
    m_backBtn->setText(QCoreApplication::translate(kLayoutContext, "back"));
    m_localBtn->setText(QCoreApplication::translate(kLayoutContext, "Local"));
    m_averBtn->setText(QCoreApplication::translate(kLayoutContext, "Average"));
    m_okBtn->setText(QCoreApplication::translate(kLayoutContext, "OK"));
}

// Scales the design sizes by the screen factors and cuts to whole pixels: at a factor of 1.5 the
// 240 by 300 page becomes 360 by 450. The point fields get their new height before resizeEx is
// called on them.
void FormCalibrationInput::sizeLayout()
{
    const float fx = GetResizeX();
    const float fy = GetResizeY();
    setFixedSize(int(kPageWidth * fx), int(kPageHeight * fy));
    m_sourceBox->setFixedSize(int(kBoxWidth * fx), int(kBoxHeight * fy));
    m_targetBox->setFixedSize(int(kBoxWidth * fx), int(kBoxHeight * fy));
    m_source->setFixedHeight(int(kPointHeight * fy));
    m_target->setFixedHeight(int(kPointHeight * fy));
    for (QPushButton* button : {m_backBtn, m_localBtn, m_averBtn, m_okBtn})
        button->setFixedSize(int(kButtonWidth * fx), int(kButtonHeight * fy));
    m_source->resizeEx();
    m_target->resizeEx();
}

// Type, format and point are set before initView, which builds the display from them. The source
// is fixed to geographic degrees, while the target follows the slot that the list page put into
// the record.
void FormCalibrationInput::slotBeforeShow()
{
    UpdateTitleBarPageName();
    m_source->m_coordType = CoordGeographic;
    m_source->m_poiFormat = PoiDegree;
    m_source->m_point = g_CalibPtInput.pair.source();
    m_source->initView();
    m_target->m_coordType = g_CalibPtInput.coordType;
    m_target->m_poiFormat = g_CalibPtInput.poiFormat;
    m_target->m_point = g_CalibPtInput.pair.target();
    m_target->initView();
    applyTexts();
    sizeLayout();
}

// Writes the point to the shared record as well as the field, replacing whatever was typed there.
void FormCalibrationInput::showSource(const ST_PT& point)
{
    g_CalibPtInput.pair.setSource(point);
    m_source->m_coordType = CoordGeographic;
    m_source->m_poiFormat = PoiDegree;
    m_source->m_point = point;
    m_source->initView();
}

void FormCalibrationInput::showNoFix()
{
    CPMsgDialog box;
    box.SetText(tr("No 2D or 3D fix!"));
    if (g_MainFrm)
        g_MainFrm->ShowMessageBox(&box);
}

// The mean reached so far stays in the source field; only the updates end.
void FormCalibrationInput::stopAveraging()
{
    m_averaging = false;
    m_averBtn->setText(tr("Average"));
    if (m_gps)
        disconnect(m_gps, &CGPSMan::GPSUpdated, this, &FormCalibrationInput::onGpsUpdate);
}

void FormCalibrationInput::onBtnLocal()
{
    // A running average has to end first, or the next GPS update would overwrite the single fix
    // taken here.
    if (m_averaging)
        stopAveraging();
    CPGpsInfo fix;
    if (m_gps)
        m_gps->GetGPSInfo(fix);
    // A one-sample average reuses the fix test and the mapping of latitude, longitude and height.
    SourceAverage single;
    if (!single.start(fix)) {
        showNoFix();
        return;
    }
    showSource(single.mean());
}

// Works as a switch: the first press starts from the current fix, which counts as sample one, and
// the next press stops. Without a usable fix averaging does not begin and the source field keeps
// its value.
void FormCalibrationInput::onBtnAve()
{
    if (m_averaging) {
        stopAveraging();
        return;
    }
    CPGpsInfo fix;
    if (m_gps)
        m_gps->GetGPSInfo(fix);
    if (!m_average.start(fix)) {
        showNoFix();
        return;
    }
    m_averaging = true;
    m_averBtn->setText(tr("stop"));
    showSource(m_average.mean());
    if (m_gps)
        connect(m_gps, &CGPSMan::GPSUpdated, this, &FormCalibrationInput::onGpsUpdate);
}

void FormCalibrationInput::onGpsUpdate(const CPGpsInfo& fix)
{
    // Fixes without a position are skipped silently, so a short loss of signal does not end the
    // averaging.
    if (m_averaging && m_average.add(fix))
        showSource(m_average.mean());
}

void FormCalibrationInput::onBtnOk()
{
    // saveData moves the typed text into m_point, so it must run before the point is copied. Both
    // points must be in the record before completed is emitted, since the list page reads the pair
    // in its slot.
    m_source->saveData();
    g_CalibPtInput.pair.setSource(m_source->m_point);
    m_target->saveData();
    g_CalibPtInput.pair.setTarget(m_target->m_point);
    emit completed();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

// Leaves without completed, so the list page appends nothing.
void FormCalibrationInput::onBtnBack()
{
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}
