/*
 * Shows the photos attached to one data item and lets the user step through them, take new ones
 * and delete them. SetPhotoSource puts the item and its attachment ids into static members before
 * the page is shown; slotFinishShow then shows the current photo or, with none, starts the camera.
 * Taking a photo is asynchronous: RePlay clears the camera's path and starts the camera, and
 * OnCameraFinished copies the result into the project, stamps it with the position and records it.
 * Actions change the id list or the index and then call ShowCurPhoto, which redraws from them.
 */
#include "app/collect/CPFrmPhotoShow.h"

#include "common/CPSound.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CPSwitchViewMsg.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/QDrawTexts2Image.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "gnss/CGPSMan.h"
#include "platform/DevicePaths.h"
#include "projectdb/Attachment.h"
#include "projectdb/CPProject.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QThread>
#include <QVBoxLayout>
#include <QtDebug>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// These statics are shared by all instances and outlive a page, which lets SetPhotoSource fill
// them without a page at hand.
int CPFrmPhotoShow::m_iDataId = 0;
QString CPFrmPhotoShow::m_strDataName;
double CPFrmPhotoShow::m_dLatitude = 0;
double CPFrmPhotoShow::m_dLongitude = 0;
QVector<int> CPFrmPhotoShow::m_vecAttachIds;
// Counts from 0 within m_vecAttachIds. ShowCurPhoto sets it back to 0 when it lies outside the
// list.
int CPFrmPhotoShow::m_iCurIndex = 0;

namespace {

// The wait comes before each attempt but the first, so a copy that keeps failing spends 11 * 60 =
// 660 ms waiting before it gives up.
constexpr int kCopyAttempts = 12;
constexpr int kRetryWaitMs = 60;
// A camera photo larger than this is no photo of ours.
constexpr qint64 kMaxPhotoBytes = qint64(64) * 1024 * 1024;

// Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
// gives it on every return path, and copying is forbidden because a copy would restore a second
// time. Nested use, as when one method calls another, is fine.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QPushButton* flatButton(const QString& name, const QString& text, int pointSize, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    QFont font = button->font();
    font.setPointSize(pointSize);
    button->setFont(font);
    return button;
}

QLabel* sizedLabel(const QString& name, const QString& text, int pointSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}

// The camera's photo as it lies, read without following a link: a link, a non-file, an empty
// or oversized file gives an empty array.
QByteArray readCameraPhoto(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray bytes;
    struct stat info = {};
    // The checks use the open descriptor, not the path, so the file that was checked is the file
    // that is read even if the path is replaced meanwhile.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        info.st_size <= kMaxPhotoBytes) {
        QFile file;
        // A QFile opened on a descriptor does not close it by default, so the ::close below is
        // still needed and closes it only once.
        if (file.open(fd, QIODevice::ReadOnly))
            bytes = file.readAll();
        // A different length means the file changed during the read or the read failed; half a
        // photo is given up rather than returned.
        if (bytes.size() != qint64(info.st_size))
            bytes.clear();
    }
    ::close(fd);
    return bytes;
}

// Tests only the two-byte marker that starts a JPEG, not whether the rest can be decoded. The cast
// to uchar is needed because a signed char 0xFF would compare as -1.
bool looksLikeJpeg(const QByteArray& bytes)
{
    return bytes.size() > 4 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8;
}

} // namespace

CPFrmPhotoShow::CPFrmPhotoShow(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmPhotoShowClass"));
    auto* page = new QVBoxLayout(this);
    page->setSpacing(3);
    page->setContentsMargins(3, 3, 3, 3);

    auto* photoBox = new QGroupBox(this);
    photoBox->setObjectName(QStringLiteral("groupBox"));
    auto* photoGrid = new QGridLayout(photoBox);
    photoGrid->setContentsMargins(0, 0, 0, 0);
    photoGrid->setHorizontalSpacing(0);
    photoGrid->setVerticalSpacing(3);
    m_dataNameLabel = sizedLabel(QStringLiteral("dataNameLabel"), QString(), 10, photoBox);
    m_dataNameLabel->setMinimumSize(80, 15);
    m_photoView = sizedLabel(QStringLiteral("photoView"), tr("photo"), 12, photoBox);
    m_photoView->setWordWrap(true); // a photo that cannot be read is named there
    m_photoView->setAlignment(Qt::AlignCenter);
    // With the width ignored, a wide pixmap or a long message does not push the fixed-width page
    // apart.
    m_photoView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    photoGrid->addWidget(m_dataNameLabel, 0, 0);
    photoGrid->addWidget(m_photoView, 1, 0);
    page->addWidget(photoBox, 1);

    auto* infoBox = new QGroupBox(this);
    infoBox->setObjectName(QStringLiteral("groupBoxAtch"));
    auto* infoRow = new QHBoxLayout(infoBox);
    infoRow->setSpacing(0);
    infoRow->setContentsMargins(1, 1, 1, 1);
    auto* coordBox = new QGroupBox(infoBox);
    coordBox->setObjectName(QStringLiteral("groupBoxCord"));
    auto* coordGrid = new QGridLayout(coordBox);
    coordGrid->setContentsMargins(2, 2, 2, 2);
    coordGrid->setHorizontalSpacing(2);
    coordGrid->addWidget(sizedLabel(QStringLiteral("ELabel"), QStringLiteral("E:"), 12, coordBox),
                         0, 0);
    m_eValue = sizedLabel(QStringLiteral("EValue"), QString(), 10, coordBox);
    coordGrid->addWidget(m_eValue, 0, 1);
    coordGrid->addWidget(sizedLabel(QStringLiteral("NLabel"), QStringLiteral("N:"), 12, coordBox),
                         1, 0);
    m_nValue = sizedLabel(QStringLiteral("NValue"), QString(), 10, coordBox);
    coordGrid->addWidget(m_nValue, 1, 1);
    infoRow->addWidget(coordBox, 1);
    m_preButton = flatButton(QStringLiteral("preButton"), QStringLiteral("<<"), 10, infoBox);
    // flatButton makes the button flat; the two step buttons are meant to have a visible frame.
    m_preButton->setFlat(false);
    m_countLabel = sizedLabel(QStringLiteral("countLabel"), QStringLiteral("_"), 10, infoBox);
    m_countLabel->setAlignment(Qt::AlignCenter);
    m_nextButton = flatButton(QStringLiteral("nextButton"), QStringLiteral(">>"), 10, infoBox);
    m_nextButton->setFlat(false);
    infoRow->addWidget(m_preButton);
    infoRow->addWidget(m_countLabel);
    infoRow->addWidget(m_nextButton);
    page->addWidget(infoBox);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(0);
    m_backBtn = flatButton(QStringLiteral("backBtn"), tr("Back"), 16, this);
    m_menuBtn = flatButton(QStringLiteral("menuBtn"), QString(), 22, this);
    m_menuBtn->setIcon(QIcon(QStringLiteral(":/images/menu.png")));
    m_takeBtn = flatButton(QStringLiteral("takeBtn"), tr("Take"), 16, this);
    bar->addWidget(m_backBtn);
    bar->addWidget(m_menuBtn);
    bar->addWidget(m_takeBtn);
    page->addLayout(bar);

    setFormStyleSheet(QStringLiteral(":/STYLE/PhotoShow.qss"));
    // Sizes the labels and buttons through their members, so all of them must exist by now.
    ResizeForm();
    m_cameraFile = CameraFilePath();

    connect(m_backBtn, &QPushButton::clicked, this, &CPFrmPhotoShow::GoBack);
    connect(m_menuBtn, &QPushButton::clicked, this, &CPFrmPhotoShow::DoMenu);
    connect(m_takeBtn, &QPushButton::clicked, this, &CPFrmPhotoShow::RePlay);
    connect(m_nextButton, &QPushButton::clicked, this, &CPFrmPhotoShow::DoNext);
    connect(m_preButton, &QPushButton::clicked, this, &CPFrmPhotoShow::DoPre);
}

CPFrmPhotoShow::~CPFrmPhotoShow()
{
    if (GetDoc())
        disconnect(GetDoc(), &CPDocument::CameraFinished, this, &CPFrmPhotoShow::OnCameraFinished);
}

QString CPFrmPhotoShow::GetTitleName()
{
    return tr("Photo View");
}

QString CPFrmPhotoShow::CameraFilePath()
{
    return platform::programFolder() + QStringLiteral("/camera/attach.jpg");
}

// Looks the project up at each use instead of keeping a pointer, so a change of project is
// noticed. Null when the main frame, the document, the controller or the project is absent;
// callers check for it.
CPProject* CPFrmPhotoShow::currentProject()
{
    CPDocument* doc = g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
    CPGisRecordCtrl* ctrl = doc ? doc->GetRecordCtrl() : nullptr;
    return ctrl ? ctrl->GetCurrentProject() : nullptr;
}

QString CPFrmPhotoShow::imagesFolder(const CPProject& project)
{
    return project.GetDirPath() + QStringLiteral("/images");
}

// Call this before showing the page: slotFinishShow decides by the id list whether to show a photo
// or start the camera. Without a project the list is empty.
void CPFrmPhotoShow::SetPhotoSource(int dataId, const QString& dataName, double latitude,
                                    double longitude)
{
    m_iDataId = dataId;
    m_strDataName = dataName;
    m_dLatitude = latitude;
    m_dLongitude = longitude;
    CPProject* project = currentProject();
    m_vecAttachIds = project ? project->GetAttachmentIdByDataId(dataId) : QVector<int>();
}

void CPFrmPhotoShow::slotBeforeShow()
{
    m_photoView->setText(tr("Wait for loading..."));
    UpdateTitleBarPageName();
}

// Runs the slow part after the page is up, so that the waiting text from slotBeforeShow can be
// seen. An item without photos goes straight to the camera.
void CPFrmPhotoShow::slotFinishShow()
{
    if (m_vecAttachIds.isEmpty())
        RePlay();
    else
        ShowCurPhoto();
}

// Redraws the page from the id list and the index, also for an empty list, so callers may change
// either and call this without checks of their own.
void CPFrmPhotoShow::ShowCurPhoto()
{
    if (m_vecAttachIds.isEmpty()) {
        m_dataNameLabel->clear();
        m_eValue->clear();
        m_nValue->clear();
        m_photoView->setText(tr("No Photos"));
        UpdateCountLabel();
        return;
    }
    WaitCursor wait;
    if (m_iCurIndex < 0 || m_iCurIndex >= m_vecAttachIds.size())
        m_iCurIndex = 0;
    CPProject* project = currentProject();
    Attachment attachment;
    if (project)
        project->GetAttachment(attachment, m_vecAttachIds[m_iCurIndex], false);
    m_dataNameLabel->setText(attachment.name);
    m_eValue->setText(attachment.lon);
    m_nValue->setText(attachment.lat);
    QImageReader reader(project ? imagesFolder(*project) + QLatin1Char('/') + attachment.name
                                : QString());
    // Decoding at the shown size is what makes a step through large photos fast.
    const QSize full = reader.size();
    // The target keeps the photo's proportions inside the view: 4000 x 3000 in a view of 240 x 200
    // is decoded at 240 x 180. If the reader cannot tell the size beforehand, the photo is decoded
    // in full.
    if (full.isValid() && !m_photoView->size().isEmpty())
        reader.setScaledSize(full.scaled(m_photoView->size(), Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) {
        qDebug() << "photo not read:" << reader.error() << reader.errorString();
        m_photoView->setText(tr("No Photos") + QLatin1Char('\n') +
                             tr("%1 cannot be read or decoded.").arg(attachment.name));
    } else {
        // Fits the image when it was decoded in full; after a scaled decode it already has the
        // right size and this changes nothing.
        m_photoView->setPixmap(QPixmap::fromImage(
            image.scaled(m_photoView->size(), Qt::KeepAspectRatio, Qt::FastTransformation)));
    }
    UpdateCountLabel();
}

void CPFrmPhotoShow::UpdateCountLabel()
{
    // The index counts from 0 and the label from 1: index 0 of three photos reads "1/3".
    m_countLabel->setText(
        m_vecAttachIds.isEmpty()
            ? QStringLiteral("___")
            : QStringLiteral("%1/%2").arg(m_iCurIndex + 1).arg(m_vecAttachIds.size()));
}

void CPFrmPhotoShow::DoNext()
{
    if (m_vecAttachIds.isEmpty())
        return;
    const int before = m_iCurIndex;
    ++m_iCurIndex;
    // Stepping past the end goes round to the first photo: with three photos, index 2 becomes 3
    // and then 0. With a single photo the index ends where it began, and the photo is not decoded
    // again.
    if (m_iCurIndex >= m_vecAttachIds.size())
        m_iCurIndex = 0;
    if (m_iCurIndex != before)
        ShowCurPhoto();
}

void CPFrmPhotoShow::DoPre()
{
    const int before = m_iCurIndex;
    // Unlike DoNext this stops at the first photo and does not go round. An empty list needs no
    // check, since ShowCurPhoto copes with it.
    m_iCurIndex = std::max(m_iCurIndex - 1, 0);
    if (m_iCurIndex != before)
        ShowCurPhoto();
}

void CPFrmPhotoShow::showMessage(const QString& text)
{
    qDebug().noquote() << "photo page: " + text;
    if (!g_MainFrm)
        return;
    CPMsgDialog box(text);
    g_MainFrm->ShowMessageBox(&box);
}

// Starts the camera and returns; the photo arrives later in OnCameraFinished. Each path that
// starts no camera ends in ShowCurPhoto, so the page does not stay on its waiting text.
void CPFrmPhotoShow::RePlay()
{
    CPProject* project = currentProject();
    CPDocument* doc = GetDoc();
    if (!project || !doc) {
        ShowCurPhoto();
        return;
    }
    const bool onCard = project->GetIsStoredInSd();
    if (!frameGlobal::checkSpace(onCard, true)) {
        // The box has gone; the page no longer waits and still says why no camera came.
        ShowCurPhoto();
        // ShowCurPhoto has just written its plain text for an empty list; this replaces it with
        // the reason. Where photos exist, the current one stays in view.
        if (m_vecAttachIds.isEmpty())
            m_photoView->setText(
                tr("No Photos") + QLatin1Char('\n') +
                tr("No photo was taken: %1").arg(frameGlobal::noSpaceMessage(onCard)));
        return;
    }
    {
        WaitCursor wait;
        CPSound::Beep();
        m_dataNameLabel->clear();
        // repaint() draws at once. Without it the new text would wait for the event loop, which
        // does not run again until this method returns.
        m_dataNameLabel->repaint();
        m_photoView->setText(tr("Wait for processing..."));
        m_photoView->repaint();
        // Whatever lies at the camera's path is old: only a file the camera writes now counts.
        QDir().mkpath(QFileInfo(m_cameraFile).path());
        QFile::setPermissions(QFileInfo(m_cameraFile).path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(m_cameraFile);
    }
    if (doc->RunCamera(m_cameraFile)) {
        // Connected only once the camera has started and cut again in OnCameraFinished, so the
        // page reacts only to a run it asked for.
        connect(doc, &CPDocument::CameraFinished, this, &CPFrmPhotoShow::OnCameraFinished,
                Qt::UniqueConnection);
        return;
    }
    showMessage(tr("Camera failed to init..."));
    ShowCurPhoto();
}

void CPFrmPhotoShow::OnCameraFinished(bool hasPic)
{
    // Disconnected first, so that a later camera run started elsewhere does not attach its photo
    // to this item.
    if (GetDoc())
        disconnect(GetDoc(), &CPDocument::CameraFinished, this, &CPFrmPhotoShow::OnCameraFinished);
    if (hasPic)
        AttachNewPhoto();
    ShowCurPhoto();
}

// Expects createTime and file_type to be set, as both go into the file name. On success
// attachment.name and outPath name the new file; on failure they may hold the name of a failed
// attempt and must not be used.
bool CPFrmPhotoShow::CopyPhotoToProject(Attachment& attachment, QString& outPath)
{
    CPProject* project = currentProject();
    if (!project)
        return false;
    const QString folder = imagesFolder(*project);
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray photo = readCameraPhoto(m_cameraFile);
    if (!looksLikeJpeg(photo)) {
        qWarning().noquote() << "camera photo refused (no file, a link or no JPEG): " +
                                    m_cameraFile;
        return false;
    }
    // Multiplying by 1000 frees the last three digits for a random number from 0 to 999. Second
    // 1600000000 with 42 gives 1600000000042.jpg, so photos of different seconds cannot collide,
    // and those of the same second seldom do.
    const qint64 base = attachment.createTime.toSecsSinceEpoch() * 1000;
    for (int attempt = 0; attempt < kCopyAttempts; ++attempt) {
        if (attempt > 0)
            QThread::msleep(kRetryWaitMs);
        const qint64 number = base + QRandomGenerator::global()->bounded(1000);
        attachment.name = QString::number(number) + QLatin1Char('.') + attachment.file_type;
        outPath = folder + QLatin1Char('/') + attachment.name;
        QFile target(outPath);
        // NewOnly: a taken name fails this attempt and never follows a link.
        if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        // A short write or a failed flush, as on a full card, counts as failure: the partial file
        // is removed below and the next attempt draws a new name.
        if (target.write(photo) == photo.size() && target.flush()) {
            target.close();
            return true;
        }
        target.close();
        target.remove();
    }
    return false;
}

// The order matters: the file is copied first, then stamped in place, then recorded, and only a
// recorded photo enters the id list. A failure to copy or record ends with a message and leaves
// the list and the index as they were.
void CPFrmPhotoShow::AttachNewPhoto()
{
    WaitCursor wait;
    m_photoView->setText(tr("Wait for processing..."));
    m_photoView->repaint();
    CPDocument* doc = GetDoc();
    Attachment attachment;
    attachment.id = 0;
    attachment.media_type = 1;
    attachment.file_type = QStringLiteral("jpg");
    attachment.dataId = m_iDataId;
    attachment.createTime = doc ? doc->GetCurrentTime() : QDateTime::currentDateTimeUtc();
    QString path;
    if (!CopyPhotoToProject(attachment, path)) {
        showMessage(tr("copy image failed!"));
        return;
    }
    CPGpsInfo fix;
    if (doc && doc->GetGpsMain())
        doc->GetGpsMain()->GetGPSInfo(fix);
    QStringList unstamped;
    if (fix.IsValidGpsData()) {
        // Seven decimals, rounded: 47.12345678 is stored as "47.1234568".
        attachment.lat = QString::number(fix.dLat, 'f', 7);
        attachment.lon = QString::number(fix.dLon, 'f', 7);
        QDrawTexts2Image stamp;
        if (!stamp.WritingStavrin(&fix, path, m_strDataName)) {
            qDebug("Write text to image failed!");
            unstamped = stampFailures(stamp);
        }
    } else {
        // Without a valid fix the photo is still kept, unstamped, with placeholders for its
        // coordinates.
        attachment.lat = QStringLiteral("___");
        attachment.lon = QStringLiteral("___");
    }
    CPProject* project = currentProject();
    if (!project || !project->InsertAttachment(attachment)) {
        // A file no record names would never be shown or exported.
        QFile::remove(path);
        showMessage(tr("The photo could not be saved in the project!"));
        return;
    }
    // The id is read only after InsertAttachment has succeeded; until then it holds the starting
    // value 0. The new photo becomes the current one, so the ShowCurPhoto call in OnCameraFinished
    // displays it.
    m_vecAttachIds.append(attachment.id);
    m_iCurIndex = m_vecAttachIds.size() - 1;
    // The photo is kept; what it lacks is said.
    if (!unstamped.isEmpty())
        showMessage(unstamped.join(QLatin1Char('\n')));
}

// Gives one line for each part of the stamping that reports a reason, so none, one or two; with no
// lines the caller shows no message.
QStringList CPFrmPhotoShow::stampFailures(const QDrawTexts2Image& stamp)
{
    QStringList lines;
    if (!stamp.StampFailure().isEmpty())
        lines << tr("The position could not be written on the photo: %1").arg(stamp.StampFailure());
    if (!stamp.GpsFailure().isEmpty())
        lines << tr("The photo's GPS tags could not be written: %1").arg(stamp.GpsFailure());
    return lines;
}

void CPFrmPhotoShow::DoMenu()
{
    CPSound::Beep();
    // Created once and refilled on each call. A connection made on each opening would run the
    // chosen action several times.
    if (!m_popup) {
        m_popup = new CPfrmPopupMenu(this);
        connect(m_popup, &CPfrmPopupMenu::MenuClicked, this, &CPFrmPhotoShow::PopMenuClicked);
    }
    m_popup->Clear();
    // The order of the entries fixes the index that PopMenuClicked acts on: 0 removes the current
    // photo, 1 takes a new one, 2 removes all. Change both together.
    m_popup->AddMenu(tr("Remove Current"));
    m_popup->AddMenu(tr("New Picture"));
    m_popup->AddMenu(tr("Remove All"));
    m_popup->ShowOverPage();
}

void CPFrmPhotoShow::PopMenuClicked(int index)
{
    // The menu goes first, as the action may start the camera or put up a message box.
    if (m_popup)
        m_popup->hide();
    if (index == 0)
        DeletePhoto();
    else if (index == 1)
        RePlay();
    else if (index == 2)
        RemoveAllPhotos();
}

void CPFrmPhotoShow::DeletePhoto()
{
    CPProject* project = currentProject();
    if (project && m_iCurIndex >= 0 && m_iCurIndex < m_vecAttachIds.size()) {
        project->DelAttachment(m_vecAttachIds[m_iCurIndex]);
        m_vecAttachIds.remove(m_iCurIndex);
        // Removing from the middle leaves the index on the photo that moved up. Removing the last
        // of three leaves index 2 with size 2, so it drops to 1; removing the only one gives
        // max(-1, 0) = 0, and the page shows its empty state.
        if (m_iCurIndex >= m_vecAttachIds.size())
            m_iCurIndex = std::max(int(m_vecAttachIds.size()) - 1, 0);
    }
    ShowCurPhoto();
}

void CPFrmPhotoShow::RemoveAllPhotos()
{
    {
        WaitCursor wait;
        // Deletes by data id rather than through the id list, so attachments of the item that the
        // list does not hold go too.
        if (CPProject* project = currentProject())
            project->DelAllAttachments(m_iDataId);
        m_vecAttachIds.clear();
        m_iCurIndex = 0;
    }
    ShowCurPhoto();
}

void CPFrmPhotoShow::GoBack()
{
    CPSound::Beep();
    if (!g_MainFrm)
        return;
    // Set before GoBack, so the type is already in place when the page change begins.
    g_MainFrm->GetSwitchViewMsg().SetType(CPSwitchViewMsg::Photo);
    g_MainFrm->GoBack(true);
}

// Scales the 240 x 300 design by the two factors and cuts to whole pixels: a button height of 37
// at 1.25 becomes int(46.25) = 46.
void CPFrmPhotoShow::ResizeForm()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    setFixedSize(int(240 * rx), int(300 * ry));
    m_dataNameLabel->setFixedHeight(int(15 * ry));
    m_photoView->setMaximumHeight(int(230 * ry));
    for (QPushButton* button : {m_backBtn, m_menuBtn, m_takeBtn})
        button->setFixedSize(int(78 * rx), int(37 * ry));
    // The menu picture at its own size (30 x 24 design), not the desktop's small icon size.
    m_menuBtn->setIconSize(QSize(int(30 * rx), int(24 * ry)));
    for (QPushButton* button : {m_preButton, m_nextButton})
        button->setFixedSize(int(35 * rx), int(35 * ry));
    m_countLabel->setMinimumWidth(int(32 * rx));
}
