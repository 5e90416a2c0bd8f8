/*
 * Runs a compass calibration from the page's two buttons and shows how it goes. startCalibrate()
 * hands the driver, the sample counts and the timeout to m_run, whose signals come back to
 * UpdateState() for phases, progress and the end, and to StoreValues() for the results. m_running
 * is the page's own gate: both slots ignore what arrives while it is false, and it also decides
 * whether the cancel button stops a run or leaves the page.
 */
#include "app/tools/FrmCompassCalibrate.h"

#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPMsgDialog.h"
#include "platform/CompassDriver.h"
#include "platform/Registry.h"
#include "platform/StoredVariantScreen.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kDefaultTimeoutMs = 30000;
// Shared by all pages and read at each start, so a change applies from the next run.
int s_timeoutMs = kDefaultTimeoutMs;

// The found flag goes along with the value, because a missing entry would otherwise look the same
// as a stored 0.
uint32_t registryCount(const char* name, uint32_t fallback)
{
    uint32_t value = 0;
    const bool found = platform::readRegistryDword(platform::RegistryRoot::LocalMachine,
                                                   platform::CompassDriver::registryKey(),
                                                   QLatin1String(name), value);
    return platform::CompassDriver::boundedCount(found, value, fallback);
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int width)
{
    auto* made = new QPushButton(text, parent);
    made->setObjectName(QLatin1String(name));
    made->setFixedWidth(width);
    QFont font = made->font();
    font.setPointSize(16);
    made->setFont(font);
    return made;
}

} // namespace

void FrmCompassCalibrate::SetSignalTimeoutMs(int milliseconds)
{
    s_timeoutMs = milliseconds > 0 ? milliseconds : kDefaultTimeoutMs;
}

FrmCompassCalibrate::FrmCompassCalibrate(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("FrmCompassCalibrate"));
    buildLayout();
    setFormStyleSheet(QStringLiteral(":/STYLE/CompassCalibrate.qss"));
    m_progress->setValue(0);
    connect(m_okBtn, &QPushButton::clicked, this, &FrmCompassCalibrate::startCalibrate);
    connect(m_cancelBtn, &QPushButton::clicked, this, &FrmCompassCalibrate::stopCalibrate);
    connect(&m_run, &CompassCalibrationRun::stateChange, this, &FrmCompassCalibrate::stateChange);
    // The run's reports pass through the page's own signal, so a listener outside sees the same
    // reports that UpdateState() handles.
    connect(this, &FrmCompassCalibrate::stateChange, this, &FrmCompassCalibrate::UpdateState);
    connect(&m_run, &CompassCalibrationRun::valuesRead, this, &FrmCompassCalibrate::StoreValues);
    // The files are screened before the driver is opened and the counts are read, so that both
    // come after any rejected key has been dealt with. The text waits in m_screenNotice, as the
    // page is not up yet.
    m_screenNotice = screenSettingsFiles();
    m_driver = platform::CompassDriver::open();
    m_horizontal = registryCount("Calibration_Horizontal", 250);
    m_vertical = registryCount("Calibration_Vertical", 150);
}

FrmCompassCalibrate::~FrmCompassCalibrate()
{
    // The run is stopped before the stop code is sent, as in stopCalibrate(). The worker holds a
    // plain pointer to the driver; m_run is declared after m_driver and is therefore destroyed
    // before it.
    if (m_run.active()) {
        m_run.stop();
        if (m_driver)
            m_driver->control(platform::CompassDriver::kStopCalibration);
    }
}

// Screens the registry file and the driver's setup file in turn and gathers one line for each that
// had keys rejected. The result is empty when there were none, and slotFinishShow() then shows
// nothing.
QString FrmCompassCalibrate::screenSettingsFiles()
{
    QStringList notices;
    const auto noteRejected = [&notices](const QString& file, const QStringList& rejected,
                                         const QString& keptAs) {
        if (rejected.isEmpty())
            return;
        const QString kept = keptAs.isEmpty()
                                 ? tr("The file could not be kept aside and stays as it was.")
                                 : tr("The file as it was is kept beside it as %1.")
                                       .arg(QFileInfo(keptAs).fileName());
        // The three texts are filled in by one call, so a percent sign in a file or key name is
        // not taken for a placeholder.
        notices << tr("%1: %2 could not be read and the defaults are used. %3")
                       .arg(QFileInfo(file).fileName(), rejected.join(QStringLiteral(", ")), kept);
    };
    // Each key is named as the file holds it, with its section.
    bool readable = true;
    QString keptAs;
    QStringList rejected;
    platform::screenRegistry(readable, &keptAs, &rejected);
    noteRejected(platform::registryFile(), rejected, keptAs);
    const QString setup = platform::CompassDriver::setupFile();
    platform::setAsideUnsafeVariants(setup, readable, &keptAs, platform::UnkeptFile::ReadWithout,
                                     &rejected);
    noteRejected(setup, rejected, keptAs);
    return notices.join(QLatin1Char('\n'));
}

void FrmCompassCalibrate::slotFinishShow()
{
    CPFormBase::slotFinishShow();
    // Without a main frame the notice is kept for a later call.
    if (m_screenNotice.isEmpty() || !g_MainFrm)
        return;
    CPMsgDialog box(m_screenNotice);
    // Cleared before the box opens, so that another call made while it is up does not show the
    // notice again.
    m_screenNotice.clear();
    box.AddButton(tr("OK"));
    g_MainFrm->ShowMessageBox(&box);
}

void FrmCompassCalibrate::buildLayout()
{
    const float rx = GetResizeX();
    setFixedSize(static_cast<int>(240 * rx), static_cast<int>(300 * GetResizeY()));
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(tr("calibration horizontal and vertical"), this), 0, 0, 1, 2);
    grid->addWidget(new QLabel(tr("H-CORRECT"), this), 1, 0);
    auto* horPicture = new QLabel(this);
    horPicture->setStyleSheet(QStringLiteral("image: url(:/images/tool/HorCalib.png);"));
    // Each picture spans two rows, beside its phase's caption and the state label under it.
    grid->addWidget(horPicture, 1, 1, 2, 1);
    m_horState = new QLabel(this);
    m_horState->setObjectName(QStringLiteral("horState"));
    grid->addWidget(m_horState, 2, 0);
    grid->addWidget(new QLabel(tr("V-CORRECT"), this), 3, 0);
    auto* verPicture = new QLabel(this);
    verPicture->setStyleSheet(QStringLiteral("image: url(:/images/tool/VerCalib.png);"));
    grid->addWidget(verPicture, 3, 1, 2, 1);
    m_verState = new QLabel(this);
    m_verState->setObjectName(QStringLiteral("verState"));
    grid->addWidget(m_verState, 4, 0);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setOrientation(Qt::Horizontal);
    grid->addWidget(m_progress, 5, 0, 1, 2);

    const int width = static_cast<int>(78 * rx);
    m_cancelBtn = button(this, "btn_cancle", tr("Back"), width);
    m_okBtn = button(this, "btn_ok", tr("Start"), width);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_cancelBtn);
    buttons->addStretch(1);
    buttons->addWidget(m_okBtn);
    auto* page = new QVBoxLayout(this);
    page->addLayout(grid);
    page->addStretch(1);
    page->addLayout(buttons);
}

QString FrmCompassCalibrate::GetTitleName()
{
    return tr("CompassCalibrate");
}

void FrmCompassCalibrate::refreshLabels()
{
    // Both texts follow from the flags alone. While a run is on, m_horDone = 1 with m_verDone = 0
    // gives "End" for the horizontal phase and "Begin" for the vertical one, which starts where
    // the other ends.
    if (m_horDone)
        m_horState->setText(tr("End"));
    else if (m_running)
        m_horState->setText(tr("Begin"));
    else
        m_horState->setText(tr("Unbegin"));
    if (m_verDone)
        m_verState->setText(tr("End"));
    else if (m_horDone)
        m_verState->setText(tr("Begin"));
    else
        m_verState->setText(tr("Unbegin"));
}

void FrmCompassCalibrate::startCalibrate()
{
    if (m_running)
        return;
    m_cancelBtn->setText(tr("cancle"));
    m_okBtn->setEnabled(false);
    m_progress->setValue(0);
    // Clears what the last run left, since endRun() keeps its flags.
    m_horDone = m_verDone = m_failure = 0;
    m_run.start(m_driver.get(), m_horizontal, m_vertical, s_timeoutMs);
    // Set after the start without losing a report: the reports are queued to this thread and are
    // handled only once this method has returned.
    m_running = true;
    refreshLabels();
}

// Puts the buttons back after a run that ended by itself. Unlike stopCalibrate(), it leaves the
// phase flags and the progress bar, so the outcome stays on the page.
void FrmCompassCalibrate::endRun()
{
    m_okBtn->setEnabled(true);
    m_cancelBtn->setText(tr("Back"));
    m_running = false;
}

void FrmCompassCalibrate::UpdateState(unsigned long wparam, unsigned long lparam)
{
    // Drops reports that were still queued when the run was cancelled or had ended.
    if (!m_running || !m_run.active())
        return;
    switch (wparam) {
    case CompassCalibrationWorker::VerticalBegun:
        m_horDone = lparam;
        refreshLabels();
        break;
    case CompassCalibrationWorker::Done:
        m_verDone = lparam;
        refreshLabels();
        // StoreValues() refuses values from here on, which is why the worker sends them before
        // Done.
        endRun();
        break;
    case CompassCalibrationWorker::Progress:
        m_progress->setValue(static_cast<int>(lparam));
        break;
    case CompassCalibrationWorker::Failed: {
        m_failure = lparam;
        // Ended before the box opens, so the buttons are already back to their idle state while it
        // is up.
        endRun();
        if (g_MainFrm) {
            CPMsgDialog box(tr("Calibrated Failed"));
            box.AddButton(tr("OK"));
            g_MainFrm->ShowMessageBox(&box);
        }
        break;
    }
    default:
        break;
    }
}

void FrmCompassCalibrate::StoreValues(const CompassCalibrationValues& values)
{
    CPDocument* doc = GetDoc();
    if (!m_running || !doc)
        return;
    // A driver that could not write its results leaves an earlier calibration's values in the
    // registry: those are not copied as this calibration's.
    const bool stored = m_driver && m_driver->resultsStored();
    // The document is told of either outcome, before the early return for a failed one.
    doc->ReportCalibrationSaved(stored);
    if (!stored)
        return;
    CPAppSettings& settings = doc->GetSettings();
    // An axis without a value keeps its earlier setting. The registry holds unsigned numbers, and
    // the cast brings back negative ones: 4294967286 becomes -10.
    if (values.hasX)
        settings.SetCompassCalibX(static_cast<int>(values.x));
    if (values.hasY)
        settings.SetCompassCalibY(static_cast<int>(values.y));
    if (values.hasZ)
        settings.SetCompassCalibZ(static_cast<int>(values.z));
    doc->SaveConfig();
}

void FrmCompassCalibrate::stopCalibrate()
{
    // With no run going, the button acts as Back and leaves the page; otherwise it cancels the run
    // and stays.
    if (!m_running) {
        CPSound::Beep();
        if (g_MainFrm)
            g_MainFrm->GoBack(true);
        return;
    }
    // Cleared first, so that reports already queued by the worker are ignored once they are
    // delivered.
    m_running = false;
    m_okBtn->setEnabled(true);
    // The worker is joined first, so that the stop code is the driver's last.
    m_run.stop();
    if (m_driver)
        m_driver->control(platform::CompassDriver::kStopCalibration);
    m_horDone = m_verDone = m_failure = 0;
    refreshLabels();
    m_progress->setValue(0);
    // Painted at once instead of at the next turn of the event loop.
    m_progress->repaint();
    m_cancelBtn->setText(tr("Back"));
    m_cancelBtn->repaint();
}

void FrmCompassCalibrate::goBack()
{
    CPSound::Beep();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}
