#pragma once

#include "camera/program/CPPowerManager.h"
#include "camera/program/frmPhotoPriView.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>

class CPAppSettings;
class CPfrmPopupMenu;
class IEgrelle;

// The camera program's one window: live preview, picture size choice, Take and Back. The exit
// code is 1 only when a whole JPEG stands at the photo path.
class camera : public QDialog
{
    Q_OBJECT

public:
    // Exit codes: Back or power-off, a photo, and Take that brought no whole still.
    static constexpr int kExitCancelled = 0;
    static constexpr int kExitPhotoTaken = 1;
    static constexpr int kExitNoPhoto = 2;

    camera(float scaleX, float scaleY, QWidget* parent = nullptr);
    ~camera() override;

    // Path and language from the command line (program name excluded).
    void SetArguments(const QStringList& arguments);
    void StartCapture();
    // Unattended runs: "take" presses Take once the preview runs, "cancel" presses Back.
    void FollowScript(const QString& answer);

    static QString DefaultPhotoPath();
    // Fits a preview of size into an area, keeping its aspect, centred.
    static QRect FitPreview(const QSize& preview, const QSize& area);

    const Ui_frmPhotoPriViewClass& form() const { return ui; }
    CPfrmPopupMenu* popupMenu() const { return m_popMenu; }
    QString photoPath() const { return m_photoPath; }
    QSize pictureSize() const { return QSize(m_picWidth, m_picHeight); }
    QList<QSize> pictureSizes() const { return m_sizes; }
    // The code the program ends with, -1 while it runs.
    int exitCode() const { return m_exitCode; }
    // The pause after a size change that lets the camera settle (2000 ms).
    void setSettleMilliseconds(int milliseconds) { m_settleMs = milliseconds; }

public slots:
    void GoBack();
    void TakePhoto();
    void DoMenu();
    void PopMenuClicked(int index);
    void OnPowerStateChange(CPPowerManager::PowerState state);

private:
    void ApplyLanguage();
    void ShowSettingsNotice();
    // The preview's size once it runs; empty when it does not.
    QSize StartPreview(const QSize& pictureSize);
    // The stills' size: the chosen one, or the camera's own when it lists none.
    QSize sizeInUse() const;
    bool RestartCamera(const QSize& size);
    void ShowSizeLabel();
    void ReleaseCamera();
    void Finish(int code);
    bool StorePhoto(const QString& still);

    Ui_frmPhotoPriViewClass ui;
    float m_scaleX;
    float m_scaleY;
    int m_language = -1;
    CPfrmPopupMenu* m_popMenu = nullptr;
    IEgrelle* m_camera = nullptr;
    QString m_photoPath;
    QList<QSize> m_sizes;
    CPAppSettings* m_settings = nullptr;
    int m_picWidth = 1600;
    int m_picHeight = 1200;
    QSize m_ownSize; // valid while a camera without still sizes previews at it
    CPPowerManager* m_power = nullptr;
    int m_exitCode = -1;
    int m_settleMs = 2000;
};
