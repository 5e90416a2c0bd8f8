#pragma once

#include "app/collect/PageHandOver.h"
#include "featurelib/AttrValue.h"
#include "featurelib/AttributeGroup.h"
#include "featurelib/AttributeItem.h"
#include "framework/core/CPFormBase.h"

#include <QFont>
#include <QPointer>
#include <QVector>

class CPfrmPopupMenu;
class CPSgClkLineEdit;
class FlickCharm;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The attribute page (255): one row an attribute of the feature named by the attribute page
// words, a second table for the repetitions of a group. Kinds 1-3 edit a recorder's lists in
// place; kinds 4-6 edit a copy of the stored values and write it back on leaving, but only when
// the user changed something. Only cells the user changed are written into the values.
class CPfrmProperty : public CPFormBase, public CPfrmPropertyWords
{
    Q_OBJECT

public:
    explicit CPfrmProperty(QWidget* parent = nullptr);
    ~CPfrmProperty() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotBeforeHide() override {}

    QTableWidget* table() const { return m_table; }
    QPushButton* returnButton() const { return m_returnBtn; }
    QPushButton* menuButton() const { return m_menuBtn; }
    CPfrmPopupMenu* popupMenu() const { return m_popup; }
    // The attribute id of the group shown, 0 at the top.
    int shownGroupId() const { return m_groupId; }

public slots:
    void returnBtnClick();
    void AddValues(const AttributeList& proList, AttrValueList& valueList,
                   QVector<int>& attrTypeIdList);
    void AddGroupValues(const AttributeList& proList);
    void AddTotalValues(const AttributeList& proList, AttrValueList& valueList,
                        QVector<int>& attrTypeIdList);
    void groupItemClicked(CPSgClkLineEdit* pEdit);
    void menuItemClicked(CPSgClkLineEdit* pEdit);
    void onBtnAddClick();
    void onBtnDelClick();
    void menuSelected(const QString& str);
    void ShowPopMenu();
    void PopMenuClicked(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadAttributes(int groupId);
    void RefreshTable(int groupId);
    // False, with the refusal shown and nothing saved, when an edited number is not acceptable.
    bool SaveTableValues();
    bool EditedNumbersAcceptable();
    void SaveCellValue(CAttrValue& value, const AttributeItem* item, int row, int column);
    void SaveToProject();
    QWidget* AddNumberEdit(int row, int column, const AttributeItem& item, const CAttrValue& value);
    QWidget* AddTextEdit(int row, int column, const AttributeItem& item, const CAttrValue& value);
    QWidget* AddMenuEdit(int row, int column, const CAttrValue& value);
    QWidget* AddGroupEdit(int row, int column, CAttrValue& value);
    QWidget* AddCell(int row, int column, const AttributeItem& item, CAttrValue& value);
    void BuildPopMenu();
    void ResizeForm();
    void ReleaseLists();
    const AttributeItem* templateById(int id) const;
    // The group of a top-level value, set up with its member ids when the value holds none yet.
    CAttrGroup& groupOf(CAttrValue& value, int groupId);
    void trackEdits(QLineEdit* edit);
    int memberCount() const;
    int valueColumn() const { return m_groupId != 0 ? 2 : 1; }
    void selectRow(int row);

    QTableWidget* m_table = nullptr;
    QPushButton* m_returnBtn = nullptr;
    QPushButton* m_menuBtn = nullptr;
    QLabel* m_label = nullptr;
    QLineEdit* m_lineEdit = nullptr;

    int m_groupId = 0;
    bool m_repeatable = false;
    // The feature type whose templates are shown.
    int m_featureId = 0;
    AttributeList m_attributes;
    AttrValueList* m_values = nullptr;
    QVector<int>* m_ids = nullptr;
    CAttrGroup* m_group = nullptr;
    AttrValueList* m_topValues = nullptr;
    QVector<int>* m_topIds = nullptr;
    bool m_ownsLists = false;
    bool m_scrollToNew = false;
    // Something the user did changed the values: kinds 4-6 write back only then.
    bool m_changed = false;
    QPointer<CPSgClkLineEdit> m_openMenuCell;
    FlickCharm* m_flick = nullptr;
    QFont m_itemFont;
    CPfrmPopupMenu* m_popup = nullptr;

    // The member ids of the group shown.
    static QVector<int> s_groupIds;
};
