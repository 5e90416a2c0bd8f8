#pragma once

#include "app/projects/CPProgressListenerForm.h"
#include "projectdb/ListRecords.h"

#include <QVector>

class CPMyLineEdit;
class CPProject;
class CPfrmPopupMenu;
class QComboBox;
class QPushButton;

// Current project (186): rename, the current library, the object count, and from the menu the
// project list, Save As, the shapefile export and the GPX waypoint import.
class CPCurProSetFrm : public CPProgressListenerForm
{
    Q_OBJECT

public:
    explicit CPCurProSetFrm(QWidget* parent = nullptr);
    ~CPCurProSetFrm() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotFinishHide() override;

    // The library index the new project page hands over after a creation; the next show uses
    // it once.
    void SetLibIndex(int index) { m_handedLibIndex = index; }
    int handedLibIndex() const { return m_handedLibIndex; }

    CPMyLineEdit* nameEdit() const { return m_nameEdit; }
    CPMyLineEdit* storeEdit() const { return m_storeEdit; }
    QComboBox* libCombo() const { return m_libComb; }
    QPushButton* countButton() const { return m_numBtn; }
    QPushButton* menuButton() const { return m_menuBtn; }
    QPushButton* newButton() const { return m_newBtn; }
    QPushButton* backButton() const { return m_returnpushBtn; }
    QPushButton* editLibButton() const { return m_inputLibBtn; }
    CPfrmPopupMenu* popupMenu() const { return m_popMenu; }

public slots:
    void dealWithProName();
    void CreateProject();
    void ShowData();
    void GoBack();
    void OpenProList();
    void EditLib();
    void PopMenuClicked(int index);
    void ShowPopMenu();
    void LibComBoChanged(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildLayout();
    CPProject* Project();
    void ShowProjectInfo();
    void UpdateLibCombo();
    void UpdateDataCount();
    int GetDataCount();
    void SaveProjectAs();
    void ExportAsShp();
    void ImportGpxWayPoints();
    // The refusal message for a rename, or empty when it can go on.
    QString RenameProblem(const QString& name);

    CPMyLineEdit* m_nameEdit;
    CPMyLineEdit* m_storeEdit;
    QComboBox* m_libComb;
    QPushButton* m_inputLibBtn;
    QPushButton* m_numBtn;
    QPushButton* m_returnpushBtn;
    QPushButton* m_menuBtn;
    QPushButton* m_newBtn;
    CPfrmPopupMenu* m_popMenu = nullptr;

    CPProject* m_project = nullptr;
    QVector<FeatureLibList> m_libList;
    int m_handedLibIndex = -1;
};
