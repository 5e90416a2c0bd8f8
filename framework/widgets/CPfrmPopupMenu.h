#pragma once

#include "kelvane_export.h"

#include "framework/core/CPFormBase.h"

class QGridLayout;
class QListWidget;
class QListWidgetItem;
class QSpacerItem;

// The touch menu pages open from a button: large centred entries standing at the bottom of the
// page over a faint green cover. MenuClicked reports one choice per showing; its receiver hides
// the menu.
class KELVANE_EXPORT CPfrmPopupMenu : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPfrmPopupMenu(QWidget* parent = nullptr);
    ~CPfrmPopupMenu() override;

    static CPFormBase* CreateObject();

    void AddMenu(const QString& text);
    void AddMenus(const QString* texts, int count);
    void Clear();
    // Fits the list to its entries (36 design units each), at most the menu less the strip.
    void setMenuListSize();
    void SetNeedProcessEvents(bool need) { m_needProcessEvents = need; }
    // The menu is a window of its own: it is placed over the page that holds it (its parent),
    // at the page's top-left corner on the screen, just below the title bar, as wide as the
    // screen and as high as the page. Call after the entries are added.
    void PlaceOverPage();
    void ShowOverPage();
    void SetTitle(const QString&) {}

    QListWidget* menuList() const { return m_list; }

signals:
    // The 0-based row the user chose, once per showing.
    void MenuClicked(int index);

public slots:
    void MenuActivited(QListWidgetItem* item);
    void MenuPressed(QListWidgetItem*) {}
    void MenuActivated() {}

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ResizeEx();
    int rowHeight() const;

    QGridLayout* m_grid;
    QSpacerItem* m_spacer;
    QListWidget* m_list;
    QWidget* m_strip;
    bool m_needProcessEvents = true;
    bool m_choiceMade = false;
};
