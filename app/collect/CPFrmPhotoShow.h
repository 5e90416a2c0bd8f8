#pragma once

#include "framework/core/CPFormBase.h"

#include <QString>
#include <QStringList>
#include <QVector>

class Attachment;
class CPProject;
class CPfrmPopupMenu;
class QDrawTexts2Image;
class QLabel;
class QPushButton;

// The photo page (140): the photos attached to one object, one at a time, and new ones from the
// camera program. The object is named by SetPhotoSource before the switch; the page is deleted
// when left, so what it shows lives in class-wide members.
class CPFrmPhotoShow : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPFrmPhotoShow(QWidget* parent = nullptr);
    ~CPFrmPhotoShow() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotFinishShow() override;
    void slotBeforeHide() override {}

    // The recorders' show-photo callback has this signature; the shell reaches it through the
    // page object's meta-object.
    Q_INVOKABLE static void SetPhotoSource(int dataId, const QString& dataName, double latitude,
                                           double longitude);
    // Where the camera program writes its photo: a private folder under the device root.
    static QString CameraFilePath();

    QLabel* photoView() const { return m_photoView; }
    QLabel* nameLabel() const { return m_dataNameLabel; }
    QLabel* countLabel() const { return m_countLabel; }
    QLabel* eastValue() const { return m_eValue; }
    QLabel* northValue() const { return m_nValue; }
    QPushButton* nextButton() const { return m_nextButton; }
    QPushButton* previousButton() const { return m_preButton; }
    QPushButton* takeButton() const { return m_takeBtn; }
    QPushButton* backButton() const { return m_backBtn; }
    QPushButton* menuButton() const { return m_menuBtn; }
    CPfrmPopupMenu* popupMenu() const { return m_popup; }

    static int m_iDataId;
    static QString m_strDataName;
    static double m_dLatitude;
    static double m_dLongitude;
    static QVector<int> m_vecAttachIds;
    static int m_iCurIndex;

public slots:
    void GoBack();
    void DeletePhoto();
    void RePlay();
    void DoMenu();
    void PopMenuClicked(int index);
    void DoNext();
    void DoPre();

protected slots:
    void OnCameraFinished(bool hasPic);

private:
    void ShowCurPhoto();
    void UpdateCountLabel();
    void AttachNewPhoto();
    bool CopyPhotoToProject(Attachment& attachment, QString& outPath);
    void RemoveAllPhotos();
    void ResizeForm();
    void showMessage(const QString& text);
    static CPProject* currentProject();
    static QString imagesFolder(const CPProject& project);
    // What the stamp could not write on a photo, with why, one line each.
    static QStringList stampFailures(const QDrawTexts2Image& stamp);

    QString m_cameraFile;
    QLabel* m_dataNameLabel = nullptr;
    QLabel* m_photoView = nullptr;
    QLabel* m_eValue = nullptr;
    QLabel* m_nValue = nullptr;
    QLabel* m_countLabel = nullptr;
    QPushButton* m_preButton = nullptr;
    QPushButton* m_nextButton = nullptr;
    QPushButton* m_backBtn = nullptr;
    QPushButton* m_menuBtn = nullptr;
    QPushButton* m_takeBtn = nullptr;
    CPfrmPopupMenu* m_popup = nullptr;
};
