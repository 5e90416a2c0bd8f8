#pragma once

#include <QWidget>

class QFrame;
class QListWidget;
class QListWidgetItem;

// The picture-size list laid over the dialog: one item per size over a faint green fill. A click
// on an item reports its row once per showing; a press outside the list hides it.
class CPfrmPopupMenu : public QWidget
{
    Q_OBJECT

public:
    CPfrmPopupMenu(float scaleY, QWidget* parent);

    QListWidget* list() const { return m_list; }
    void setItems(const QStringList& texts);

signals:
    void MenuClicked(int row);

public slots:
    void MenuActivated();
    void MenuPressed(QListWidgetItem* item);
    void MenuActivited(QListWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitList();

    float m_scaleY;
    QListWidget* m_list = nullptr;
    QFrame* m_bottom = nullptr;
    bool m_armed = true;
};
