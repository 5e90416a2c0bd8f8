#pragma once

#include "app/projects/CPProgressListenerForm.h"

class CPfrmPopupMenu;
class FlickCharm;
class QPushButton;
class QTreeWidget;

// Project list (187): every project with its creation date; open one, delete one, or export one
// as shapefiles.
class CPProjectListFrm : public CPProgressListenerForm
{
    Q_OBJECT

public:
    explicit CPProjectListFrm(QWidget* parent = nullptr);
    ~CPProjectListFrm() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

    QTreeWidget* tree() const { return m_tree; }
    QPushButton* openButton() const { return m_openBtn; }
    QPushButton* menuButton() const { return m_menuBtn; }
    QPushButton* backButton() const { return m_returnpushBtn; }
    CPfrmPopupMenu* popupMenu() const { return m_popMenu; }

public slots:
    void GoBack();
    void OpenProject();
    void ShowPopMenu();
    void PopMenuClicked(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildLayout();
    void UpdateProjectList();
    void DeleteProject();
    void ExportAsShp();
    // Makes the project of that name current; on failure reports it and reopens the previous.
    void SwitchProject(const QString& name);

    QTreeWidget* m_tree;
    QPushButton* m_returnpushBtn;
    QPushButton* m_menuBtn;
    QPushButton* m_openBtn;
    CPfrmPopupMenu* m_popMenu = nullptr;
    FlickCharm* m_flick;
};
