/*
 * Keeps a working menu and the tree that shows it in step, tied by the node ids stored in the tree
 * items. m_actions, m_curItem and m_lastAction carry a popup choice over to the moment its caption
 * arrives from the input page.
 */
#pragma once

#include "featurelib/AttributeMenu.h"
#include "framework/core/CPFormBase.h"

#include <vector>

class CPfrmPopupMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The menu tree editor (200): the captions of a menu attribute under its root, added, renamed
// and deleted on a working copy that only the save button hands back to page 199.
class modifyMenuPropertyFrm : public CPFormBase
{
    Q_OBJECT

public:
    // Codes of the action menu's entries.
    enum Action
    {
        // These codes are not popup positions; m_actions translates a position into its code.
        RenameAction = 0,
        AddAction = 1,
        AddChildAction = 2,
        DeleteAction = 3,
        DeleteAllAction = 4
    };
    // A double-byte character counts as two, so 60 bytes hold 30 of them.
    static constexpr int kMaxCaptionBytes = 60;
    static constexpr int kMaxSiblings = 100;
    // Levels are counted below the root; a top-level item is at level 1.
    static constexpr int kMaxLevels = 1;

    explicit modifyMenuPropertyFrm(QWidget* parent = nullptr);
    ~modifyMenuPropertyFrm() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

    void SetAttributeMenu(AttributeMenu& menu);

    const AttributeMenu& workingMenu() const { return m_menu; }
    QTreeWidget* tree() const { return m_tree; }
    CPfrmPopupMenu* popupMenu() const { return m_popMenu; }
    QPushButton* backButton() const { return m_backBtn; }
    QPushButton* menuButton() const { return m_menuBtn; }
    QPushButton* saveButton() const { return m_saveBtn; }

signals:
    void SendWidgetToInputPage(QWidget* page, QTreeWidgetItem* item, const QString& text);

public slots:
    void saveBtnClicked();
    void backBtnClicked();
    void ShowPopMenu();
    void popMenuClicked(int index);
    void ReceviedStr(QTreeWidgetItem* item, QString& text);
    // Deliberately empty: the current item is read from the tree when the popup opens.
    void onTreeItemPressed(QTreeWidgetItem*, int) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void retranslate();
    void FillMenuTree();
    void AddNodeItems(TreeNode* node, QTreeWidgetItem* item);
    QTreeWidgetItem* CreateMenuItem(TreeNode* node, QTreeWidgetItem* parent);
    TreeNode* nodeOf(const QTreeWidgetItem* item) const;
    bool CanAddMenu() const;
    bool CanAddChildMenu() const;
    static int depthOf(const QTreeWidgetItem* item);
    void RenameMenuItem(QTreeWidgetItem* item);
    void AddMenuItem(QTreeWidgetItem* parent);
    void askCaption(QTreeWidgetItem* item, const QString& text);
    bool captionTaken(const std::string& caption) const;
    void addCaption(const std::string& caption);
    void DeleteMenuItem(QTreeWidgetItem* item);
    void DeleteAllMenuItems();
    static void showMessage(const QString& text);

    AttributeMenu m_menu;
    QString m_newMenuText;
    QTreeWidget* m_tree = nullptr;
    QPushButton* m_backBtn = nullptr;
    QPushButton* m_menuBtn = nullptr;
    QPushButton* m_saveBtn = nullptr;
    CPfrmPopupMenu* m_popMenu = nullptr;
    // Rebuilt by each ShowPopMenu; element i is the code behind popup entry i.
    std::vector<int> m_actions;
    // The tree owns the item, so this must become null whenever that item is deleted.
    QTreeWidgetItem* m_curItem = nullptr;
    // While this is -1, addCaption finds no parent and adds nothing.
    int m_lastAction = -1;
};
