#pragma once

#include "app/libedit/LibEditWords.h"
#include "framework/core/CPFormBase.h"
#include "projectdb/CPProgressEvent.h"

class CPfrmPopupMenu;
class QGroupBox;
class QLabel;
class QPushButton;

// The feature library information page (195): the chosen library's name and feature count, its
// deletion and its export as a library file on the storage card. The page is the progress
// listener of its export.
class libInfoFrm : public CPFormBase, public CPProgressEvent, public libInfoFrmWords
{
    Q_OBJECT

public:
    explicit libInfoFrm(QWidget* parent = nullptr);
    ~libInfoFrm() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

    void OnSaveRate(int percent) override;
    void OnStatusChange(ProGressStatus status) override;

    // Deletes the library after the user's OK; true when it was deleted.
    bool Delete();
    // Asks for a folder on the card and exports into it; true when an export was run.
    bool Export();
    // Exports the library into the folder, asking before an old file is replaced. The file is
    // written beside the target and put in its place only when complete and not cancelled.
    bool ExportToFolder(const QString& folder);

    QPushButton* featureNumber() const { return m_featureNumber; }
    QPushButton* menuButton() const { return m_menuBtn; }
    CPfrmPopupMenu* popupMenu() const { return m_popMenu; }
    QLabel* libNameLabel() const { return m_libNameLabel; }
    QPushButton* gisDataNumber() const { return m_gisDataNumber; }

signals:
    // The export of that file starts: the progress box opens.
    void SaveKzxStart(const QString& path);
    // The file is in place.
    void SaveKzxEnd();
    void sendSaveRate(int percent);
    void oneDataSaved();
    // The export was cancelled; nothing of it stays.
    void canceledOK();
    // The export failed; the old file, if any, stays.
    void SaveKzxFailed(const QString& message);

public slots:
    void AcceptSaveKzx(const QString& path);
    void recivedCancel();
    void backBtnClicked();
    void ShowPopMenu();
    void popMenuClicked(int index);
    void editBtnClicked();
    void ShowGisData();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void retranslate();
    int collectedObjectCount();
    void resetRecorders();
    // Asks with OK and Cancel; true only on OK.
    static bool confirmed(const QString& question);
    static void showMessage(const QString& text);

    QGroupBox* m_group;
    QLabel* m_libNameCaption;
    QLabel* m_libNameLabel;
    QLabel* m_featureCaption;
    QPushButton* m_featureNumber;
    QLabel* m_gisDataCaption;
    QPushButton* m_gisDataNumber;
    QPushButton* m_backBtn;
    QPushButton* m_menuBtn;
    QPushButton* m_editBtn;
    CPfrmPopupMenu* m_popMenu;
};
