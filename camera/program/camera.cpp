/*
 * Runs the dialog from camera start to exit code. StartCapture() collects the still sizes, settles
 * on one, sets it and starts the preview; a choice in the popup menu builds the camera anew at the
 * chosen size. TakePhoto() has the still written to a temporary file, which StorePhoto() checks
 * and renames. Back, the unattended power state and a taken photo end in Finish(), which releases
 * the camera before it leaves the event loop. The size lives both here and in m_settings, and the
 * two are changed together.
 */
#include "camera/program/camera.h"

#include "camera/capture/IEgrelle.h"
#include "camera/program/CPAppSettings.h"
#include "camera/program/CPfrmPopupMenu.h"
#include "camera/program/WholeJpeg.h"
#include "platform/ShownPaths.h"
#include "platform/Sound.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QThread>

namespace {

// Bounds for the sizes offered in the menu. The pair is also the size used when the camera lists
// no still size at all.
constexpr int kMaxPictureWidth = 1600;
constexpr int kMaxPictureHeight = 1200;

struct Texts
{
    const char* english;
    const char* chinese;
};

const Texts kTitle = {"Preview", "预览"};
const Texts kBack = {"Back", "返回"};
const Texts kTake = {"Take", "拍照"};
const Texts kSetSize = {"Set Size", "尺寸设置"};
const Texts kSizePrefix = {"Picture Size:", "照片尺寸:"};
const Texts kTaking = {"Taking photo...", "拍照进行中..."};
const Texts kFinished = {"Finished", "完毕"};
const Texts kNoPreview = {"Failed to show image", "视频加载失败"};
// %1 takes the size in use and %2 one of the two sentences below, which tells where the file went.
const Texts kIniUnreadable = {"camera.ini could not be read; the picture size %1 is used. %2",
                              "camera.ini 无法读取，已使用照片尺寸 %1。%2"};
const Texts kIniKeptAs = {"The file was kept as %1.", "原文件已保存为 %1。"};
const Texts kIniStays = {"The file stays where it is.", "原文件保留在原处。"};
const Texts kIniSizeRejected = {"camera.ini: %1 could not be read; the picture size %2 is used. %3",
                                "camera.ini：%1 无法读取，已使用照片尺寸 %2。%3"};
const Texts kIniKeyRejected = {"camera.ini: %1 was not read. %2", "camera.ini：%1 未读取。%2"};
const Texts kIniKeptBeside = {"The file as it was is kept beside it.", "原文件已保留在旁边。"};
const Texts kIniStaysUntilSave = {
    "The file could not be kept aside; it stays as it was until a save writes it without %1.",
    "原文件无法另存，在保存时去掉 %1 之前保持原样。"};
const Texts kIniUnsaved = {
    "camera.ini could not be saved; the picture size %1 holds only until the camera closes.",
    "camera.ini 无法保存，照片尺寸 %1 仅在相机关闭前有效。"};

// Only language 1 gives English. Every other value gives Chinese, including the initial -1 and the
// 0 that SetArguments() puts in for an argument that is not a number.
QString pick(const Texts& texts, int language)
{
    return QString::fromUtf8(language == 1 ? texts.english : texts.chinese);
}

QString sizeText(int width, int height)
{
    return QString::number(width) + QLatin1Char('*') + QString::number(height);
}

QString readStyleSheet(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The camera's smallest still size (by pixels, the first of equals), as absolute values.
QSize smallestStill(const QList<QSize>& stills)
{
    // A default QSize is -1 by -1 and counts as empty, so the first still is taken without a
    // comparison. The strict less-than then keeps the earlier of two equal areas, and the areas
    // are computed in 64 bits so that large sides do not overflow. An empty list returns the
    // invalid size.
    QSize smallest;
    for (const QSize& still : stills) {
        const QSize size(std::abs(still.width()), std::abs(still.height()));
        if (smallest.isEmpty() ||
            qint64{size.width()} * size.height() < qint64{smallest.width()} * smallest.height())
            smallest = size;
    }
    return smallest;
}

} // namespace

camera::camera(float scaleX, float scaleY, QWidget* parent)
    : QDialog(parent), m_scaleX(scaleX), m_scaleY(scaleY)
{
    // The resources live in a static library; nothing else would pull them in.
    Q_INIT_RESOURCE(camera_assets);
    ui.setupUi(this, scaleX, scaleY);
    m_power = new CPPowerManager(this);
    m_power->start();
    setStyleSheet(readStyleSheet(QStringLiteral(":/camera/PhotoTake.qss")));
    m_photoPath = DefaultPhotoPath();
    m_settings = new CPAppSettings(this);
    // The settings must be loaded before the size is copied from them and before the first notice,
    // which reports what the load found.
    m_settings->Load();
    m_picWidth = m_settings->m_picWidth;
    m_picHeight = m_settings->m_picHeight;
    ShowSettingsNotice();
    m_popMenu = new CPfrmPopupMenu(scaleY, this);
    m_popMenu->hide();

    connect(ui.backBtn, &QPushButton::clicked, this, &camera::GoBack);
    // Connected to pressed, not clicked, so the photo is taken as the button goes down. click(),
    // as FollowScript() uses it, emits pressed as well.
    connect(ui.playBtn, &QPushButton::pressed, this, &camera::TakePhoto);
    connect(ui.menuBtn, &QPushButton::clicked, this, &camera::DoMenu);
    connect(m_popMenu, &CPfrmPopupMenu::MenuClicked, this, &camera::PopMenuClicked);
    // The signal is emitted in the polling thread. Queueing it makes the slot run in the dialog's
    // thread, where widgets and the camera may be touched.
    connect(m_power, &CPPowerManager::PowerStateChange, this, &camera::OnPowerStateChange,
            Qt::QueuedConnection);
}

camera::~camera()
{
    ReleaseCamera();
}

QString camera::DefaultPhotoPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("//bigPic.jpg");
}

void camera::SetArguments(const QStringList& arguments)
{
    for (const QString& argument : arguments)
        qDebug() << "camera argument:" << argument;
    // An empty first argument keeps the default path, so a language can be given without a path.
    if (!arguments.isEmpty() && !arguments[0].isEmpty())
        m_photoPath = arguments[0];
    if (arguments.size() > 1) {
        bool ok = false;
        const int language = arguments[1].toInt(&ok);
        m_language = ok ? language : 0;
        ApplyLanguage();
    }
}

void camera::ApplyLanguage()
{
    ui.label->setText(pick(kTitle, m_language));
    ui.backBtn->setText(pick(kBack, m_language));
    ui.playBtn->setText(pick(kTake, m_language));
    ShowSettingsNotice();
}

// camera.ini that could not be read, or held values set aside: the user hears what was not read,
// the size in use when the stored one was lost with it, and where the file as it was is kept or
// that it stays as it was until a save can write it without those values (a full folder keeps it
// so for as long as it is full). Whether the last save of it failed, too.
void camera::ShowSettingsNotice()
{
    const QSize used = sizeInUse();
    const QString size = sizeText(used.width(), used.height());
    QStringList notices;
    if (m_settings->m_unreadable.unreadable) {
        const QString& keptAs = m_settings->m_unreadable.keptAs;
        // Passing both texts to one arg() call fills the places in a single pass, so a percent
        // sign followed by a digit in the kept path is not taken for a place to fill.
        notices << pick(kIniUnreadable, m_language)
                       .arg(size,
                            keptAs.isEmpty()
                                ? pick(kIniStays, m_language)
                                : pick(kIniKeptAs, m_language).arg(platform::shownPath(keptAs)));
    }
    if (!m_settings->m_rejected.isEmpty()) {
        const QString keys = m_settings->m_rejected.join(QStringLiteral(", "));
        const QString kept = m_settings->m_rejectedKept
                                 ? pick(kIniKeptBeside, m_language)
                                 : pick(kIniStaysUntilSave, m_language).arg(keys);
        // When both size keys were read, the rejected keys did not cost the user the size, so the
        // text leaves the size out. Otherwise it names the size used instead.
        notices << (m_settings->m_sizeRead
                        ? pick(kIniKeyRejected, m_language).arg(keys, kept)
                        : pick(kIniSizeRejected, m_language).arg(keys, size, kept));
    }
    if (m_settings->m_saveFailed)
        notices << pick(kIniUnsaved, m_language).arg(size);
    ui.labelNotice->setText(notices.join(QLatin1Char('\n')));
    ui.labelNotice->setVisible(!notices.isEmpty());
}

QRect camera::FitPreview(const QSize& preview, const QSize& area)
{
    // An empty side would make the divisions below divide by zero.
    if (preview.isEmpty())
        return QRect();
    // The smaller ratio makes both sides fit. A 640 x 480 preview in a 240 x 320 area has ratios
    // 0.375 and about 0.667; 0.375 gives 240 x 180, placed at left 0 and top 70.
    const double scale = std::min(static_cast<double>(area.width()) / preview.width(),
                                  static_cast<double>(area.height()) / preview.height());
    const int width = static_cast<int>(preview.width() * scale);
    const int height = static_cast<int>(preview.height() * scale);
    const int left = static_cast<int>((area.width() - width) * 0.5);
    const int top = static_cast<int>((area.height() - height) * 0.5);
    return QRect(left, top, width, height);
}

void camera::StartCapture()
{
    // Take is for a running preview; without a camera it could only bring no still.
    ui.playBtn->setEnabled(false);
    if (!m_camera)
        m_camera = CreateEgrelle();
    if (!m_camera || !m_camera->Init())
        return;

    // stills receives every size the camera lists, m_sizes only those within the limit. So m_sizes
    // empty with stills filled means that all were too large, and both empty means that the camera
    // has no still formats.
    m_sizes.clear();
    m_ownSize = QSize();
    QList<QSize> stills;
    const int count = m_camera->GetStillCapCount();
    for (int i = 0; i < count; ++i) {
        int width = 0;
        int height = 0;
        m_camera->GetStillCap(i, &width, &height);
        stills.append(QSize(width, height));
        if (width <= kMaxPictureWidth && height <= kMaxPictureHeight)
            m_sizes.append(QSize(std::abs(width), std::abs(height)));
    }
    // Many cameras offer only sizes above the limit: their smallest is the one nearest to it.
    if (m_sizes.isEmpty() && !stills.isEmpty())
        m_sizes.append(smallestStill(stills));

    const QSize stored(m_settings->m_picWidth, m_settings->m_picHeight);
    // A stored size the camera does not offer gives way to the last one listed. With 640*480 and
    // 1280*960 on offer and 1600*1200 stored, 1280*960 is used and saved at once. A stored size
    // that is on offer causes no write.
    QSize current = stored;
    if (!m_sizes.contains(stored))
        current = m_sizes.isEmpty() ? QSize(kMaxPictureWidth, kMaxPictureHeight) : m_sizes.last();
    m_picWidth = current.width();
    m_picHeight = current.height();
    if (current != stored) {
        m_settings->m_picWidth = m_picWidth;
        m_settings->m_picHeight = m_picHeight;
        m_settings->Save();
    }

    ui.menuBtn->setText(pick(kSetSize, m_language));
    ui.menuBtn->setEnabled(m_sizes.size() > 1);
    if (stills.isEmpty()) {
        // A camera without still formats takes its stills from the picture it shows.
        qInfo().noquote() << "camera: the camera lists no still size; it takes at its own size";
        // StartPreview() returns the size the camera settled on, which may differ from the one
        // asked for. From then on sizeInUse() prefers it. This branch is reached only with m_sizes
        // empty, so the size menu cannot open and change the size while m_ownSize is valid.
        m_ownSize = StartPreview(QSize(m_picWidth, m_picHeight));
        if (m_ownSize.isValid())
            ShowSizeLabel();
    } else if (m_camera->SetStillResolution(m_picWidth, m_picHeight)) {
        ShowSizeLabel();
        StartPreview(QSize(m_picWidth, m_picHeight));
    } else {
        // No still size could be set: a still would come at a size nobody chose, if at all.
        qWarning().noquote() << "camera: the camera offers no still of"
                             << sizeText(m_picWidth, m_picHeight);
        ui.photoView->setText(pick(kNoPreview, m_language));
    }
    // Shown again because the size in use and the result of the last save may both have changed
    // above.
    ShowSettingsNotice();
}

// With no preview running, "take" goes back instead, so an unattended run still ends. The calls
// are queued because QCoreApplication::exit() has no effect before the event loop runs. Any other
// answer does nothing.
void camera::FollowScript(const QString& answer)
{
    // Take is pressed as a user presses it, so a disabled button takes nothing.
    if (answer == QLatin1String("take") && ui.playBtn->isEnabled())
        QMetaObject::invokeMethod(ui.playBtn, &QPushButton::click, Qt::QueuedConnection);
    else if (answer == QLatin1String("take") || answer == QLatin1String("cancel"))
        QMetaObject::invokeMethod(this, &camera::GoBack, Qt::QueuedConnection);
}

QSize camera::sizeInUse() const
{
    return m_ownSize.isValid() ? m_ownSize : QSize(m_picWidth, m_picHeight);
}

void camera::ShowSizeLabel()
{
    const QSize used = sizeInUse();
    ui.labelPicSize->setText(pick(kSizePrefix, m_language) + sizeText(used.width(), used.height()));
}

QSize camera::StartPreview(const QSize& pictureSize)
{
    // SetPreviewFormat() gets pointers and may replace both values; the fit and the returned size
    // use what it leaves there.
    int width = pictureSize.width();
    int height = pictureSize.height();
    if (!m_camera || !m_camera->SetPreviewFormat(&width, &height))
        return QSize();
    const QRect shown = FitPreview(QSize(width, height), ui.photoView->size());
    // Take is enabled again only after the preview has started, so a preview that fails to start
    // leaves it disabled.
    ui.playBtn->setEnabled(false);
    if (!m_camera->StartPreview(ui.photoView, &shown)) {
        ui.photoView->setText(pick(kNoPreview, m_language));
        return QSize();
    }
    ui.playBtn->setEnabled(true);
    return QSize(width, height);
}

void camera::ReleaseCamera()
{
    ReleaseEgrelle(m_camera);
    // The null pointer makes TakePhoto() return at once after a release and lets StartCapture()
    // and RestartCamera() create a new camera.
    m_camera = nullptr;
}

void camera::Finish(int code)
{
    ReleaseCamera();
    qInfo().noquote() << "camera: ending with" << code;
    m_exitCode = code;
    QCoreApplication::exit(code);
}

void camera::GoBack()
{
    Finish(kExitCancelled);
}

void camera::OnPowerStateChange(CPPowerManager::PowerState state)
{
    // The other two states leave the camera running.
    if (state == CPPowerManager::PowerUnattended)
        Finish(kExitCancelled);
}

void camera::DoMenu()
{
    if (m_sizes.size() < 2)
        return;
    QStringList items;
    for (const QSize& size : m_sizes)
        items.append(sizeText(size.width(), size.height()));
    // The overlay covers the whole dialog, so that a press beside the list reaches it and hides
    // it. The geometry is set before the items because fitting the list uses the overlay's height.
    // The items follow the order of m_sizes, which lets PopMenuClicked() use the row as an index.
    m_popMenu->setGeometry(rect());
    m_popMenu->setItems(items);
    m_popMenu->move(0, 0);
    m_popMenu->show();
    m_popMenu->raise();
}

bool camera::RestartCamera(const QSize& size)
{
    if (m_camera)
        m_camera->StopPreview();
    ReleaseCamera();
    m_camera = CreateEgrelle();
    if (!m_camera || !m_camera->Init() ||
        !m_camera->SetStillResolution(size.width(), size.height()))
        return false;
    // The result is ignored on purpose of the return value: true means that the still size was
    // accepted, even if the preview did not start. In that case Take stays disabled and the view
    // shows the failure text.
    StartPreview(size);
    return true;
}

void camera::PopMenuClicked(int index)
{
    // The list reports row -1 when it has no current item; such an index only closes the menu.
    if (index >= 0 && index < m_sizes.size()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const QSize chosen = m_sizes[index];
        const bool changed = RestartCamera(chosen);
        // Blocks the dialog's thread, by default for two seconds, with the wait cursor showing. It
        // also runs when the restart failed.
        QThread::msleep(static_cast<unsigned long>(m_settleMs));
        QApplication::restoreOverrideCursor();
        // The size is stored only once the camera has accepted it, so a refused choice leaves both
        // the settings and the file unchanged.
        if (changed) {
            m_picWidth = chosen.width();
            m_picHeight = chosen.height();
            m_settings->m_picWidth = m_picWidth;
            m_settings->m_picHeight = m_picHeight;
            m_settings->Save();
            ShowSizeLabel();
            ShowSettingsNotice();
        }
    }
    m_popMenu->hide();
}

// The still goes to a file beside the target and takes the target's name only once it is a
// whole JPEG, so a still that never came or was cut short leaves no photo. Its size is the
// camera's business: a whole photo at another size is still the user's photo.
bool camera::StorePhoto(const QString& still)
{
    if (!QFile::exists(still)) {
        qCritical().noquote() << "camera: no still arrived from the camera; no photo at"
                              << m_photoPath;
        return false;
    }
    if (!camera_still::isWholeJpeg(still)) {
        qCritical().noquote() << "camera: the still from the camera was cut short; no photo at"
                              << m_photoPath;
        QFile::remove(still);
        return false;
    }
    // QFile::rename() does not overwrite an existing file, so it relies on TakePhoto() having
    // removed the earlier photo. If the rename fails, the temporary file is deleted too.
    if (!QFile::rename(still, m_photoPath)) {
        qCritical().noquote() << "camera: the photo could not be stored at" << m_photoPath;
        QFile::remove(still);
        return false;
    }
    return true;
}

void camera::TakePhoto()
{
    if (!m_camera)
        return;
    m_camera->AutoFocus();
    // The earlier photo goes before the new one is taken, so that a failed take does not leave an
    // old picture to be mistaken for the new one.
    if (QFile::exists(m_photoPath))
        QFile::remove(m_photoPath);
    ui.photoView->setText(pick(kTaking, m_language));

    const QString still = m_photoPath + QStringLiteral(".part");
    // A leftover from an earlier run would pass the existence check in StorePhoto() even if no
    // still arrived this time.
    QFile::remove(still);
    m_camera->TakeStill(still);
    const bool stored = StorePhoto(still);

    const QString shutter = QCoreApplication::applicationDirPath() + QStringLiteral("/Shutter.wav");
    if (QFile::exists(shutter))
        platform::playWaveFile(shutter);
    ui.photoView->setText(pick(kFinished, m_language));
    // The exit code depends on the stored file alone; the sound and the finished text come in both
    // cases.
    Finish(stored ? kExitPhotoTaken : kExitNoPhoto);
}
