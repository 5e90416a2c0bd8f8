#pragma once

#include "framework/core/CPFormBase.h"

#include <QString>

class AttributeMenu;
class QComboBox;
class QLabel;
class QPushButton;
class QSignalMapper;
struct TreeNode;

// The menu value page (256): one combo a level of a menu tree of up to three levels, each level
// listing the children of the item chosen above it. OK hands the chosen path back and leaves;
// Back leaves without a word. Built anew on every opening.
class CPFrmPropertyMenu : public CPFormBase
{
    Q_OBJECT

public:
    static constexpr int kLevels = 3;

    explicit CPFrmPropertyMenu(QWidget* parent = nullptr);
    ~CPFrmPropertyMenu() override;

    QString GetTitleName() override;

    // The template is not owned and must outlive the page; value is the cell's current path.
    void SetMenuSource(AttributeMenu* menu, const QString& value);

    QComboBox* levelCombo(int level) const { return m_combos[level]; }
    QLabel* levelLabel(int level) const { return m_labels[level]; }
    QPushButton* okButton() const { return m_saveBtn; }
    QPushButton* backButton() const { return m_backBtn; }

signals:
    // The chosen path, when the user presses OK.
    void returnStr(QString path);

private slots:
    void onBtnOk();
    void onCBSel(int level);
    void close();

private:
    void ShowMenuValue(const QString& value);
    void FillLevels(int level, TreeNode* item);
    void ClearLevels(int level);
    void HideLevels(int level);
    void ShowLevel(int level);
    void ResizeForm();
    void pauseCascade();
    void resumeCascade();

    QComboBox* m_combos[kLevels] = {};
    QLabel* m_labels[kLevels] = {};
    QPushButton* m_backBtn = nullptr;
    QPushButton* m_menuBtn = nullptr;
    QPushButton* m_saveBtn = nullptr;
    QSignalMapper* m_mapper = nullptr;
    AttributeMenu* m_menu = nullptr;
};
