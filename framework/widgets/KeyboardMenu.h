#pragma once

#include <QListWidget>
#include <QWidget>

// The input page's keyboard choice: a column of entries at the bottom of the page reporting the
// chosen row once per showing. It stands in for the framework's popup menu and offers the same
// calls, so the page can take that menu once it exists.
class KeyboardMenu : public QWidget
{
    Q_OBJECT

public:
    explicit KeyboardMenu(QWidget* parent);
    ~KeyboardMenu() override;

    void Clear();
    void AddMenu(const QString& text);
    void SetNeedProcessEvents(bool need) { m_needProcessEvents = need; }
    QListWidget* List() const { return m_list; }

signals:
    void MenuClicked(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MenuActivited(QListWidgetItem* item);
    void fitList();

    QListWidget* m_list;
    bool m_needProcessEvents = true;
    bool m_choiceMade = false;
};
