#pragma once

#include "app/libedit/LibEditWords.h"
#include "featurelib/AttributeGroup.h"
#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"
#include "framework/core/CPFormBase.h"

#include <memory>

class AttributeItem;
class CPMyLineEdit;
class cpFeatureLibMgr;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;

// The attribute edit page (199): the name, kind and parameters of one attribute template of a
// feature type (number, text, menu or group), saved into the library database. Menus are
// edited on page 200, a group's members on page 198 with this page nested.
class modifyFeaturePropertyFrm : public CPFormBase, public modifyFeaturePropertyFrmWords
{
    Q_OBJECT

public:
    // Kind indices of the kind box: the kind minus 11.
    enum KindIndex
    {
        NumberIndex = 0,
        TextIndex = 1,
        MenuIndex = 2,
        GroupIndex = 3
    };
    static constexpr int kMaxNameLength = 51;

    explicit modifyFeaturePropertyFrm(QWidget* parent = nullptr);
    ~modifyFeaturePropertyFrm() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotFinishShow() override {}
    void slotBeforeHide() override {}

    // Hands the attribute over before the switch here; nested openings stack up.
    static void SetEditProperty(bool isNew, int featureId, AttributeItem* item, int groupId,
                                bool inGroup);
    // Page 200's save: the edited menu becomes the working menu.
    void SetAttributeMenu(AttributeMenu& menu);
    // Whether the controls differ from the attribute as stored in its item.
    bool IsModified();

    const AttributeMenu& workingMenu() const { return m_menu; }
    CPMyLineEdit* nameEdit() const { return m_nameEdit; }
    CPMyLineEdit* featureEdit() const { return m_featureEdit; }
    QComboBox* typeBox() const { return m_typeBox; }
    CPMyLineEdit* accuracyEdit() const { return m_accuracy; }
    CPMyLineEdit* defaultNumberEdit() const { return m_defaultNumber; }
    CPMyLineEdit* minEdit() const { return m_minNumber; }
    CPMyLineEdit* maxEdit() const { return m_maxNumber; }
    CPMyLineEdit* maxCountEdit() const { return m_maxCount; }
    QTextEdit* defaultTextEdit() const { return m_defaultText; }
    QGroupBox* numberBox() const { return m_groupNumber; }
    QGroupBox* textBox() const { return m_groupText; }
    QGroupBox* menuBox() const { return m_groupMenu; }
    QGroupBox* groupBox() const { return m_groupGroup; }
    QCheckBox* repeatBox() const { return m_repeat; }
    QPushButton* modifyGroupButton() const { return m_modifyGroupBtn; }
    QPushButton* modifyMenuButton() const { return m_modifyMenuBtn; }
    QPushButton* backButton() const { return m_backBtn; }
    QPushButton* deleteButton() const { return m_deleteBtn; }
    QPushButton* saveButton() const { return m_okBtn; }

signals:
    void SendWidgetToInputPage(QWidget* page, QTextEdit* edit, const QString& text);

public slots:
    void GoBack();
    void SaveData();
    void DeleteData();
    void dealWithComboBox(int index);
    void dealWithNameEdit();
    void dealWithAccuracyEdit();
    void dealWithDefaultEdit();
    void dealWithMinNumEdit();
    void dealWithMaxNumEdit();
    void dealWithDefaultText();
    void dealWithDefaultTextChanged();
    void ReceviedStr(QTextEdit* edit, QString& text);
    bool SaveNumberAttribute();
    bool SaveTextAttribute();
    bool SaveMenuAttribute();
    bool SaveGroupAttribute();
    void updateNumberValue();
    void updateTextValue();
    void updateMenuValue();
    void updateGroupValue();
    void modifyMenuProperty();
    void modifyGroupProperty();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename Value, typename KindId>
    bool
    StoreSimpleAttribute(Value& value, KindId kind,
                         bool (cpFeatureLibMgr::*modify)(Value&, const QString&, int, int, int),
                         bool (cpFeatureLibMgr::*insert)(Value&, const QString&, int, int&, int));
    void buildLayout();
    void buildNumberBox(float rx, float ry);
    void buildTextBox(float rx, float ry);
    void buildMenuAndGroupBoxes(float rx, float ry);
    void setEditRules();
    void retranslate();
    void ResetControls();
    void LoadAttributeData();
    void ShowAttribute();
    void showNumber();
    void CheckDefaultNumber();
    void rewriteBound(CPMyLineEdit* edit, bool isMinimum);
    bool CheckBeforeSave();
    bool SaveCurrentKind();
    void LeavePage();
    // Takes the item out of page 198's list and frees it.
    void dropItem();
    // Stores the item's current context on the stack before a nested page opens.
    void refreshStackTop();
    unsigned precision() const;
    std::string nameBytes() const;
    static void showMessage(const QString& text);
    static bool askOkCancel(const QString& text);

    AttributeNumber m_number;
    AttributeText m_text;
    AttributeMenu m_menu;
    AttributeGroup m_group;
    int m_kindIndex = 0;
    // The item of a page shown without one handed over.
    std::unique_ptr<AttributeItem> m_ownItem;

    QGroupBox* m_header = nullptr;
    QLabel* m_featureLabel = nullptr;
    CPMyLineEdit* m_featureEdit = nullptr;
    QLabel* m_nameLabel = nullptr;
    CPMyLineEdit* m_nameEdit = nullptr;
    QLabel* m_typeLabel = nullptr;
    QComboBox* m_typeBox = nullptr;
    QGroupBox* m_groupNumber = nullptr;
    QLabel* m_accuracyLabel = nullptr;
    CPMyLineEdit* m_accuracy = nullptr;
    QLabel* m_defaultLabel = nullptr;
    CPMyLineEdit* m_defaultNumber = nullptr;
    QLabel* m_minLabel = nullptr;
    CPMyLineEdit* m_minNumber = nullptr;
    QLabel* m_maxLabel = nullptr;
    CPMyLineEdit* m_maxNumber = nullptr;
    QGroupBox* m_groupText = nullptr;
    QLabel* m_maxCountLabel = nullptr;
    CPMyLineEdit* m_maxCount = nullptr;
    QLabel* m_defaultTextLabel = nullptr;
    QTextEdit* m_defaultText = nullptr;
    QGroupBox* m_groupGroup = nullptr;
    QCheckBox* m_repeat = nullptr;
    QPushButton* m_modifyGroupBtn = nullptr;
    QGroupBox* m_groupMenu = nullptr;
    QPushButton* m_modifyMenuBtn = nullptr;
    QFrame* m_bottom = nullptr;
    QPushButton* m_backBtn = nullptr;
    QPushButton* m_deleteBtn = nullptr;
    QPushButton* m_okBtn = nullptr;
};
