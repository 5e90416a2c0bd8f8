/*
 * Edits the speed limit and the time for using the compass angle. fillFields() shows the stored
 * speed as frameGlobal formats it, with the matching unit beside it; onOk() turns the typed speed
 * back into metres per second for the distance unit set at that moment, stores both values and
 * leaves. goBack() leaves without storing. Without a document the fields stay unfilled, and OK
 * just leaves the page.
 */
#include "app/tools/FrmCompassSpeed.h"

#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPMyLineEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr unsigned kAbcInput = 0x40000;
// One divided by 3600: turns metres per hour into metres per second.
constexpr double kPerHour = 0.0002777777777777778;

// A typed number in the C locale; 0 when the text is none.
double typedNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // Text that parses as infinity or as not a number counts as 0 too, so the conversions in
    // onOk() start from a finite value.
    return ok && std::isfinite(value) ? value : 0.0;
}

} // namespace

FrmCompassSpeed::FrmCompassSpeed(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("FrmCompassSpeed"));
    buildLayout();
    setFormStyleSheet(QStringLiteral(":/STYLE/CompassSpeed.qss"));
    fillFields();
    connect(m_backBtn, &QPushButton::clicked, this, &FrmCompassSpeed::goBack);
    connect(m_okBtn, &QPushButton::clicked, this, &FrmCompassSpeed::onOk);
}

FrmCompassSpeed::~FrmCompassSpeed() = default;

QString FrmCompassSpeed::GetTitleName()
{
    return tr("CompassSpeed");
}

void FrmCompassSpeed::buildLayout()
{
    const float rx = GetResizeX();
    setFixedSize(static_cast<int>(240 * rx), static_cast<int>(300 * GetResizeY()));

    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    auto* when = new QLabel(tr("When"), group);
    QFont big = when->font();
    big.setPointSize(16);
    when->setFont(big);
    grid->addWidget(when, 0, 0);
    grid->addWidget(new QLabel(tr("Speed lower than"), group), 1, 0, 1, 3);
    m_speedEdit = new CPMyLineEdit(group);
    m_speedEdit->setObjectName(QStringLiteral("speedEdit"));
    m_speedEdit->SetInputType(kAbcInput);
    m_unitLabel = new QLabel(group);
    m_unitLabel->setObjectName(QStringLiteral("unitLabel"));
    grid->addWidget(m_speedEdit, 2, 0);
    grid->addWidget(m_unitLabel, 2, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Time up to"), group), 3, 0);
    m_timeEdit = new CPMyLineEdit(group);
    m_timeEdit->setObjectName(QStringLiteral("timeEdit"));
    m_timeEdit->SetInputType(kAbcInput);
    grid->addWidget(m_timeEdit, 4, 0);
    grid->addWidget(new QLabel(QStringLiteral("s"), group), 4, 1);
    grid->addWidget(new QLabel(tr("Use compass angle"), group), 5, 0, 1, 3);

    m_backBtn = new QPushButton(tr("back"), this);
    m_backBtn->setObjectName(QStringLiteral("btn_back"));
    m_backBtn->setFixedWidth(static_cast<int>(78 * rx));
    m_okBtn = new QPushButton(tr("OK"), this);
    m_okBtn->setObjectName(QStringLiteral("btn_ok"));
    m_okBtn->setFixedWidth(static_cast<int>(78 * rx));
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_backBtn);
    buttons->addStretch(1);
    buttons->addWidget(m_okBtn);

    auto* page = new QVBoxLayout(this);
    page->addWidget(group);
    page->addStretch(1);
    page->addLayout(buttons);
}

void FrmCompassSpeed::fillFields()
{
    CPDocument* doc = GetDoc();
    if (!doc)
        return;
    const CPAppSettings& settings = doc->GetSettings();
    QString unit;
    // This call also fills in the unit, so it has to come before the label is set.
    m_speedEdit->setText(
        frameGlobal::GetStrForSpeed(static_cast<double>(settings.GetCompassSpeed()), unit));
    m_unitLabel->setText(unit);
    m_timeEdit->setText(QString::number(settings.GetCompassTime()));
}

double FrmCompassSpeed::SpeedToMetresPerSecond(double typed, int distanceUnit)
{
    // Each unit is first brought to kilometres, then to metres, then from hours to seconds. A
    // typed 3.6 gives 1 m/s for unit 0, while a typed 1 gives about 0.515 for unit 1 and about
    // 0.447 for unit 2.
    switch (distanceUnit) {
    case 0:
        return typed * 1000.0 * kPerHour;
    case 1:
        return typed * 1.8531868327369163 * 1000.0 * kPerHour;
    case 2:
        return typed * 1.609316008510063 * 1000.0 * kPerHour;
    default:
        // For other units the number is taken to be in metres per second already.
        return typed;
    }
}

void FrmCompassSpeed::onOk()
{
    CPDocument* doc = GetDoc();
    if (doc) {
        CPAppSettings& settings = doc->GetSettings();
        const double speed = SpeedToMetresPerSecond(typedNumber(m_speedEdit->text()),
                                                    static_cast<int>(settings.GetDisUnit()));
        // Text that is no number stores a speed of 0 instead of keeping the old one.
        settings.SetCompassSpeed(static_cast<float>(speed));
        // Truncated towards zero; a time beyond int stores 0 like any unreadable text.
        const double time = std::trunc(typedNumber(m_timeEdit->text()));
        // The range is checked before the cast, because casting a double outside int's range is
        // undefined. A typed 12.9 stores 12, and 3000000000 stores 0.
        const bool fits = time >= -2147483648.0 && time <= 2147483647.0;
        settings.SetCompassTime(fits ? static_cast<int>(time) : 0);
        // One save covers both values.
        doc->SaveConfig();
    }
    CPSound::Beep();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

void FrmCompassSpeed::goBack()
{
    // The typed text is dropped here, as the settings are written in onOk() alone.
    CPSound::Beep();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}
