/*
 * Runs one raw recording at a time: it names and opens the file, passes the receiver's binary
 * messages to a RawRecorder, and keeps the clock, size line and file list in step with it.
 * StartRawRecorder works as a toggle that opens the file, connects the feeds and starts the clock.
 * StopRecording undoes this and is the common way out for the button, a cancel from the main
 * frame, a failed write and the destructor. The slots that feed the recorder check m_recording
 * first, so it is set only once the file is open and cleared before the file is closed.
 */
#include "app/tools/CStaticRecordFrm.h"

#include "common/Globe.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPTitleBar.h"
#include "gnss/CGPSMan.h"
#include "projectdb/CPProject.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

#include <cmath>
#include <cstring>

namespace {

constexpr int kElapsedMs = 1000;
constexpr int kSizeMs = 10000;
// Separates the file name from its size or state in a list entry. StartRawRecorder finds an entry
// by name plus this gap, so both places that build entries must use it.
const QString kGap = QStringLiteral("        ");

// Shows of the page since the last stop; the file list is rebuilt on the first.
int g_showCounter = 0;

// QString::setNum formats in the C locale, so the decimal separator is a point whatever the system
// language.
QString oneDecimal(double value)
{
    QString text;
    text.setNum(value, 'f', 1);
    return text;
}

// The frame's document; none once the frame is being destroyed (its pages go last, when only its
// QWidget part is left).
CPDocument* document()
{
    auto* frame = qobject_cast<CPMainFrame*>(g_MainFrm);
    return frame ? frame->GetDoc() : nullptr;
}

} // namespace

CStaticRecordFrm::CStaticRecordFrm(QWidget* parent)
    : CPFormBase(parent), m_recorder([](const QByteArray& bytes) {
          // The document is looked up on each write instead of being captured, so a write after
          // the frame has gone fails instead of using a dead pointer. A partial write counts as a
          // failure too.
          CPDocument* doc = document();
          int written = 0;
          return doc && doc->GetGpsMain()->Write(bytes.constData(), int(bytes.size()), written) &&
                 written == bytes.size();
      })
{
    setObjectName(QStringLiteral("CStaticRecordFrm"));
    buildLayout();
    setFormStyleSheet(QStringLiteral(":/STYLE/StaticRecord.qss"));
    ResizeLayout();

    connect(m_start, &QPushButton::clicked, this, &CStaticRecordFrm::StartRawRecorder);
    connect(m_exit, &QPushButton::clicked, this, &CStaticRecordFrm::QuitRecorder);
    connect(&m_elapsedTimer, &QTimer::timeout, this, &CStaticRecordFrm::CountObserverTime);
    connect(&m_sizeTimer, &QTimer::timeout, this, &CStaticRecordFrm::SetSize);
    connect(&m_recorder, &RawRecorder::writeFailed, this, &CStaticRecordFrm::OnWriteFailed);
    if (g_MainFrm) {
        if (CPTitleBar* bar = g_MainFrm->GetTitlebar())
            connect(this, &CStaticRecordFrm::RecordStateChaged, bar,
                    &CPTitleBar::updateRawRecordTitleItem);
        connect(this, &CStaticRecordFrm::RawRecorderState, g_MainFrm,
                &CPMainFrame::SetRawRecordeState);
        connect(g_MainFrm, &CPMainFrame::cancelrawrecord, this,
                &CStaticRecordFrm::CancelRawRecorder);
    }
    m_platform.GetPlatformDeviceInfo();
    m_recordFolder = RecordFolder();
    m_sizeTimer.start(kSizeMs);
}

CStaticRecordFrm::~CStaticRecordFrm()
{
    // With these connections cut, the signals emitted below and inside StopRecording reach nobody.
    if (!qobject_cast<CPMainFrame*>(g_MainFrm))
        disconnect(this, nullptr, nullptr, nullptr); // nobody left to tell
    g_showCounter = 0;
    m_sizeTimer.stop();
    // The labels, the list and the recorder still exist in the destructor body, so the normal stop
    // can run here. The NotAvailable state follows it because StopRecording may emit Ready.
    if (m_recording)
        StopRecording();
    emit RecordStateChaged(CPRawRecorderTitleItem::NotAvailable);
    emit RawRecorderState(false);
}

QString CStaticRecordFrm::GetTitleName()
{
    return tr("Static Record");
}

void CStaticRecordFrm::buildLayout()
{
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    m_continueTime = new QLabel(group);
    m_continueTime->setObjectName(QStringLiteral("ContinueTime"));
    QFont big = m_continueTime->font();
    big.setPointSize(20);
    m_continueTime->setFont(big);
    m_continueTime->setFrameShape(QFrame::Box);
    m_continueTime->setAlignment(Qt::AlignCenter);

    m_fileListWidget = new QListWidget(group);
    m_fileListWidget->setObjectName(QStringLiteral("FileName"));
    m_fileListWidget->setFont(QFont(QStringLiteral("Agency FB"), 9));
    m_fileListWidget->setAlternatingRowColors(true);
    m_fileListWidget->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    m_fileSize = new QLabel(group);
    m_fileSize->setObjectName(QStringLiteral("FileSize"));
    QFont small = m_fileSize->font();
    small.setPointSize(9);
    m_fileSize->setFont(small);
    m_fileSize->setFrameShape(QFrame::Box);
    m_fileSize->setAlignment(Qt::AlignCenter);
    m_fileSize->setWordWrap(true);

    auto* inGroup = new QVBoxLayout(group);
    inGroup->setSpacing(3);
    inGroup->setContentsMargins(3, 3, 3, 3);
    inGroup->addWidget(m_continueTime);
    inGroup->addWidget(m_fileListWidget, 1);
    inGroup->addWidget(m_fileSize);

    m_start = new QPushButton(tr("Start"), this);
    m_start->setObjectName(QStringLiteral("Start"));
    m_start->setFont(QFont(QStringLiteral("Agency FB"), 11));
    m_exit = new QPushButton(tr("Exit"), this);
    m_exit->setObjectName(QStringLiteral("Exit"));
    QFont exitFont = m_exit->font();
    exitFont.setPointSize(11);
    m_exit->setFont(exitFont);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_start);
    buttons->addStretch(1);
    buttons->addWidget(m_exit);

    auto* page = new QVBoxLayout(this);
    page->setSpacing(3);
    page->setContentsMargins(3, 3, 3, 3);
    page->addWidget(group, 1);
    page->addLayout(buttons);
}

// Scales a 240 x 300 page by the screen factors; with both at 2 it becomes 480 x 600. On a 320 x
// 240 screen only the page size and the buttons' maximum width are set, and the heights are left
// to the layout.
void CStaticRecordFrm::ResizeLayout()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    setFixedSize(int(240 * rx), int(300 * ry));
    for (QPushButton* button : {m_start, m_exit})
        button->setMaximumWidth(int(78 * rx));
    if (Globe::IsScreen320240())
        return;
    m_continueTime->setFixedHeight(int(40 * ry));
    m_fileSize->setFixedHeight(int(30 * ry));
    for (QPushButton* button : {m_start, m_exit})
        button->setFixedSize(int(78 * rx), int(37 * ry));
}

// Empty when the frame, the record control or an open project is missing; RefreshFileList then
// leaves the list empty.
QString CStaticRecordFrm::RecordFolder() const
{
    CPDocument* doc = document();
    CPGisRecordCtrl* ctrl = doc ? doc->GetRecordCtrl() : nullptr;
    CPProject* project = ctrl ? ctrl->GetCurrentProject() : nullptr;
    return project ? project->GetDirPath() : QString();
}

void CStaticRecordFrm::slotBeforeShow()
{
    CPFormBase::slotBeforeShow();
    ++g_showCounter;
    if (m_recording) {
        // The recording may have gone on while the page was hidden, so the time is worked out from
        // its start and not from what the label last showed.
        ShowElapsed(m_startTime.secsTo(Globe::GetCurrentUTCTime()));
    } else {
        m_continueTime->setText(Globe::SecsToQTime(0));
        m_continueTime->repaint();
    }
    SetSize();
    m_start->setText(m_recording ? tr("Stop") : tr("Start"));
    m_exit->setText(tr("Exit"));
    m_previousFolder = m_recordFolder;
    m_recordFolder = RecordFolder();
    // The folder is scanned only on the first show since a stop or after a change of project
    // folder; otherwise the entries already in m_fileList are shown again.
    if (g_showCounter == 1 || m_recordFolder != m_previousFolder)
        RefreshFileList();
    FillFileWidget();
}

void CStaticRecordFrm::slotBeforeHide() {}

QString CStaticRecordFrm::SizeText(double kilobytes)
{
    if (std::trunc(kilobytes / 1024 / 1024) >= 1)
        return oneDecimal(kilobytes / 1024 / 1024) + QStringLiteral("GB");
    if (std::trunc(kilobytes / 1024) >= 1)
        return oneDecimal(kilobytes / 1024) + QStringLiteral("MB");
    return oneDecimal(kilobytes) + QStringLiteral("KB");
}

QString CStaticRecordFrm::FreeText(double megabytes)
{
    if (std::trunc(megabytes / 1024) >= 1)
        return oneDecimal(megabytes / 1024) + QStringLiteral("GB");
    return oneDecimal(megabytes) + QStringLiteral("MB");
}

void CStaticRecordFrm::StartRawRecorder()
{
    if (m_recording) {
        StopRecording();
        return;
    }
    CPDocument* doc = document();
    if (!doc)
        return;
    if (!doc->GetGpsMain()->IsGPSNormal()) {
        CPMsgDialog box(tr("GPS is not fixed.\nPlease waiting..."));
        box.AddButton(tr("OK"));
        g_MainFrm->ShowMessageBox(&box);
        return;
    }
    // Fixed-width digits with the largest unit first, so sorting the files by name also sorts them
    // by local start time.
    const QString baseName =
        doc->GetCurrentTime().toLocalTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    m_recordFolder = RecordFolder();
    const int machineType = int(doc->GetSettings().GetMachineType());
    if (machineType == 3)
        m_platform.m_platformType = 4;
    RawRecorder::Board board;
    board.machineType = machineType;
    board.boardType = m_platform.m_platformType;
    // The length is bounded by the buffer size, so a name that fills the buffer without a
    // terminating zero is not read past its end.
    board.deviceText =
        QByteArray(m_platform.m_deviceName,
                   qsizetype(strnlen(m_platform.m_deviceName, Platform::kDeviceNameSize)));
    // Nothing on the page has switched to recording yet, so a failed start needs no undoing beyond
    // the message.
    if (!m_recorder.start(m_recordFolder, baseName, board)) {
        CPMsgDialog box(tr("Can not creat file!"));
        box.AddButton(tr("OK"));
        g_MainFrm->ShowMessageBox(&box);
        return;
    }
    m_recording = true;
    m_start->setText(tr("Stop"));
    const QString name = m_recorder.fileName();
    // An entry for this name may already be listed; it is then changed in place so that the file
    // does not appear twice.
    bool listed = false;
    for (QString& entry : m_fileList) {
        if (entry.startsWith(name + kGap)) {
            entry = name + kGap + tr("Recording...");
            listed = true;
        }
    }
    if (!listed)
        m_fileList.append(name + kGap + tr("Recording..."));
    FillFileWidget();
    ConnectFeeds(true);
    m_elapsedTimer.start(kElapsedMs);
    m_startTime = Globe::GetCurrentUTCTime();
    emit RecordStateChaged(CPRawRecorderTitleItem::Recording);
    emit RawRecorderState(true);
}

// Old connections are dropped first, so switching on twice does not deliver each message twice.
// Dropping them needs no document, so it also works while the frame is being destroyed.
void CStaticRecordFrm::ConnectFeeds(bool on)
{
    for (const QMetaObject::Connection& connection : m_feeds)
        disconnect(connection);
    m_feeds.clear();
    CPDocument* doc = document();
    if (!on || !doc)
        return;
    CPPointRecorder* points = doc->GetRecordCtrl()->GetPointRecorder();
    m_feeds.append(
        connect(points, &CPPointRecorder::ptrecordStop, this, &CStaticRecordFrm::ptRecordStop));
    m_feeds.append(
        connect(points, &CPPointRecorder::ptrecordStart, this, &CStaticRecordFrm::ptRecordStart));
    m_feeds.append(connect(doc->GetGpsMain(), &CGPSMan::GPSBINUpdated, this,
                           &CStaticRecordFrm::GPSBINUpdated));
}

void CStaticRecordFrm::StopRecording()
{
    // Makes the next show scan the folder again.
    g_showCounter = 0;
    m_start->setText(tr("Start"));
    // Cleared before the recorder stops, so a write failure reported during the stop makes
    // OnWriteFailed return at once instead of stopping a second time.
    m_recording = false;
    m_recorder.stop();
    CPDocument* doc = document();
    // Without a document the type falls back to 0, so Ready is not sent.
    const int machineType = doc ? int(doc->GetSettings().GetMachineType()) : 0;
    if (machineType == 2 || machineType == 3)
        emit RecordStateChaged(CPRawRecorderTitleItem::Ready);
    emit RawRecorderState(false);
    m_elapsedTimer.stop();
    m_continueTime->setText(Globe::SecsToQTime(0));
    m_continueTime->repaint();
    m_startTime = Globe::GetCurrentUTCTime();
    ConnectFeeds(false);
    // These run after m_recording is cleared, so the recorded size goes back to zero and the
    // finished file is listed with its size instead of "Recording...".
    SetSize();
    RefreshFileList();
    FillFileWidget();
}

void CStaticRecordFrm::OnWriteFailed()
{
    if (!m_recording)
        return;
    // Stops first, so the feeds and the clock are already off while the message is shown.
    StopRecording();
    if (g_MainFrm) {
        CPMsgDialog box(tr("Write file failed!\nRecording stopped."));
        box.AddButton(tr("OK"));
        g_MainFrm->ShowMessageBox(&box);
    }
}

void CStaticRecordFrm::CancelRawRecorder()
{
    if (m_recording)
        StopRecording();
}

void CStaticRecordFrm::QuitRecorder()
{
    if (g_MainFrm)
        g_MainFrm->GoBack(false);
}

// Recomputed from the start time on each tick, so late or lost timer ticks add no error.
void CStaticRecordFrm::CountObserverTime()
{
    ShowElapsed(m_startTime.secsTo(Globe::GetCurrentUTCTime()));
}

void CStaticRecordFrm::ShowElapsed(qint64 seconds)
{
    // Happens when the clock is set back behind the start time; the label keeps its last value.
    if (seconds < 0) {
        qDebug("record time is negative\n");
        return;
    }
    // Clamped while still 64 bits wide, so the narrowing cannot overflow.
    m_continueTime->setText(Globe::SecsToQTime(int32_t(qMin<qint64>(seconds, INT32_MAX))));
    m_continueTime->repaint();
}

void CStaticRecordFrm::SetSize()
{
    // The recorder counts bytes and SizeText takes KB: 1572864 bytes become 1536 and show as
    // "1.5MB".
    const qint64 size = m_recording ? m_recorder.fileSize() : 0;
    const QString sizeText = SizeText(double(size) / 1024);
    const QString freeText = FreeText(Globe::GetFreeSpace(QStringLiteral("\\")));
    m_fileSize->setText(freeText + tr(" free,already record ") + sizeText);
    m_fileSize->repaint();
}

void CStaticRecordFrm::RefreshFileList()
{
    m_fileList.clear();
    m_recordFolder = RecordFolder();
    // A QDir made from an empty path means the working directory, whose files would otherwise be
    // listed.
    if (m_recordFolder.isEmpty())
        return;
    const QDir dir(m_recordFolder);
    const QStringList names =
        dir.entryList({QStringLiteral("*.raw")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        // The path is compared as well, because after a change of project the new folder may hold
        // a file of the same name that is not the one being recorded.
        const bool current =
            m_recording && name == m_recorder.fileName() && dir.filePath(name) == m_recorder.path();
        m_fileList.append(
            name + kGap +
            (current ? tr("Recording...") : SizeText(Globe::getfilesize(dir.filePath(name)))));
    }
}

void CStaticRecordFrm::FillFileWidget()
{
    m_fileListWidget->clear();
    m_fileListWidget->addItems(m_fileList);
    // Selects the last entry, the newest by name after a scan. An empty list gives row -1, which
    // means no current row.
    m_fileListWidget->setCurrentRow(m_fileListWidget->count() - 1);
}

void CStaticRecordFrm::GPSBINUpdated(const QByteArray& bytes)
{
    if (m_recording)
        m_recorder.receive(bytes);
}

void CStaticRecordFrm::ptRecordStart(int)
{
    CPDocument* doc = document();
    if (!doc || !m_recording)
        return;
    CPGisRecordCtrl* ctrl = doc->GetRecordCtrl();
    const CPProject* project = ctrl->GetCurrentProject();
    // Project name and default point ID joined without a separator: "Road" and 12 give "Road12",
    // and without a project the label is just "12".
    const QString label = (project ? project->GetName() : QString()) +
                          QString::number(ctrl->GetDefaultPointFeatureID());
    m_recorder.writePointStart(label);
}

void CStaticRecordFrm::ptRecordStop()
{
    if (m_recording)
        m_recorder.writePointStop();
}
