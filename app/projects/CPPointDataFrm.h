#pragma once

#include "app/collect/PageHandOver.h"
#include "framework/core/CPFormBase.h"
#include "projectdb/CPGpsPoint.h"

#include <QVector>

class CPDbMgr;
class CPMyLineEdit;
class CPfrmPopupMenu;
class QLabel;
class QLineEdit;
class QPushButton;

// Point data (190): one stored point of the current project or of the stake-out store. Rename,
// delete, attributes, photos, map and navigation; in list modes 0 and 1 the point goes into the
// line or area being recorded. The list mode of the data list decides what is offered.
class CPPointDataFrm : public CPFormBase, public CPDataListWords
{
    Q_OBJECT

public:
    // What a popup entry does; the popup keeps one per entry, so absent entries shift nothing.
    enum MenuAction
    {
        ActionDelete = 0,
        ActionProperty = 1,
        ActionShowOnMap = 2,
        ActionNavigate = 3
    };

    explicit CPPointDataFrm(QWidget* parent = nullptr);
    ~CPPointDataFrm() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotFinishShow() override {}
    void slotBeforeHide() override {}

    // The map page turns "Show On Map" off before it opens the page.
    void SetShowOnMapEntry(bool show) { m_bShowOnMapEntry = show; }

    CPMyLineEdit* nameEdit() const { return m_namelineEdit; }
    QLineEdit* typeEdit() const { return m_typeLineEdit; }
    QPushButton* saveButton() const { return m_savepushBtn; }
    QPushButton* menuButton() const { return m_menuBtn; }
    QPushButton* photoButton() const { return m_photoBtn; }
    QPushButton* backButton() const { return m_returnpushBtn; }
    CPfrmPopupMenu* popupMenu() const { return m_pPopMenu; }
    const QVector<int>& menuActions() const { return m_menuActions; }
    QLabel* durationLabel() const { return m_observeTimeLabel; }

    // Written by the stake-out page before it switches here with a point it has not stored.
    bool m_bStakedPoint = false;
    CPGpsPoint m_point;

signals:
    // After a stored point went into the line or area being recorded.
    void sendInsertPtData();

public slots:
    void GoBack();
    void ModifyPoint();
    void ShowPopMenu();
    void PopMenuClicked(int iIndex);
    void ShowPhoto();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildLayout();
    void ResizeForm();
    void InitButtonStates();
    // False when the point could not be read: the page has said so and gone back.
    bool LoadPoint();
    void ShowPointFields();
    CPDbMgr* StoreOfPoint() const;
    void InsertIntoRecording();
    void SavePoint();
    void DeletePoint();
    void ShowProperty();
    void ShowOnMap();
    void Navigate();
    void AddMenuEntry(const QString& text, MenuAction action);

    CPMyLineEdit* m_namelineEdit = nullptr;
    QLineEdit* m_typeLineEdit = nullptr;
    QPushButton* m_photoBtn = nullptr;
    QPushButton* m_colTypepushBtn = nullptr;
    QLabel* m_eNameLabel = nullptr;
    QLabel* m_eLabel = nullptr;
    QLabel* m_wNameLabel = nullptr;
    QLabel* m_wLabel = nullptr;
    QLabel* m_heightLabel = nullptr;
    QLabel* m_precisionNameLabel = nullptr;
    QLabel* m_precisionLabel = nullptr;
    QLabel* m_creatTimeLabel = nullptr;
    QLabel* m_observeTimeLabel = nullptr;
    QPushButton* m_returnpushBtn = nullptr;
    QPushButton* m_menuBtn = nullptr;
    QPushButton* m_savepushBtn = nullptr;
    CPfrmPopupMenu* m_pPopMenu = nullptr;

    QVector<int> m_menuActions;
    bool m_bShowOnMapEntry = true;
};
