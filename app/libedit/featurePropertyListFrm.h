#pragma once

#include "app/libedit/LibEditWords.h"
#include "framework/core/CPFormBase.h"

#include <vector>

class AttributeItem;
class FlickCharm;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The attribute list page (198): the templates of a feature type, or the members of one group
// template, each with the icon of its kind; leads to page 199 to add or change one.
class featurePropertyListFrm : public CPFormBase, public featurePropertyListFrmWords
{
    Q_OBJECT

public:
    explicit featurePropertyListFrm(QWidget* parent = nullptr);
    ~featurePropertyListFrm() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotFinishShow() override {}
    void slotBeforeHide() override {}

    // Makes the list the current level and remembers it on the stack.
    static void PushPropertyList(int featureId, std::vector<AttributeItem*>& list, bool inGroup,
                                 int groupId);
    // Takes the template out of the current list and frees it.
    static void RemoveProperty(AttributeItem* item);
    // The resource path of a kind's icon, empty for kinds without one.
    static QString KindIconPath(unsigned kind);

    void RefreshPropertyList();

    QListWidget* propertyList() const { return m_list; }
    QPushButton* addButton() const { return m_addBtn; }
    QPushButton* backButton() const { return m_backBtn; }

public slots:
    void GoBack();
    void modifyProperty(QListWidgetItem* item);
    void addProperty();

private:
    void retranslate();
    void leaveLevel();
    void resetIdleRecorders();
    void openEditPage(bool isNew, AttributeItem* item);

    FlickCharm* m_flick;
    QLabel* m_label;
    QListWidget* m_list;
    QPushButton* m_backBtn;
    QPushButton* m_deleteBtn;
    QPushButton* m_addBtn;
};
