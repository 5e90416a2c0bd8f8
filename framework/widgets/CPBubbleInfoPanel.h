#pragma once

#include "framework/mapview/CPMapUserLayer.h"
#include "kelvane_export.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class FlickCharm;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QPushButton;

// The map's call-out over tapped objects: a dark rounded box whose pointer tip sits on the
// tapped point, with the chosen object's name, a button listing every name found there and an
// info button asking for the chosen object's details.
class KELVANE_EXPORT CPBubbleInfoPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPointerWidth = 20;
    static constexpr int kPointerHeight = 15;

    explicit CPBubbleInfoPanel(QWidget* parent, Qt::WindowFlags flags = {});
    ~CPBubbleInfoPanel() override;

    // Shows the first result's name; an empty list leaves the name shown. The names list is
    // rebuilt and closed, and the chosen row goes back to 0.
    void SetInfoList(const QList<CPMapUserLayer::FindResult>& results);
    QString ShownText() const;
    // Places the pointer's tip on (x, y) of the parent.
    void SetPointPos(int x, int y);

    int selectedRow() const { return m_selectedRow; }
    QPushButton* moreButton() const { return m_moreButton; }
    QPushButton* infoButton() const { return m_infoButton; }
    // Null until first needed.
    QListWidget* namesList() const { return m_namesList; }

signals:
    // The info button was pressed with the row of the chosen object.
    void MoreInfoClicked(int id);

protected slots:
    void DelayHideListView();
    void OnListPressed(QListWidgetItem* item);
    void OnListClicked(const QModelIndex& index);
    void MoreListBtnClicked();
    void InfoBtnClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildNamesList();

    QLabel* m_nameLabel;
    QColor m_fillColour{63, 63, 63, 200};
    QColor m_outlineColour{63, 63, 63, 0};
    QPushButton* m_infoButton;
    QPushButton* m_moreButton;
    QListWidget* m_namesList = nullptr;
    QStringList m_names{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                        QStringLiteral("4"), QStringLiteral("5")};
    QTimer m_hideTimer;
    FlickCharm* m_flickCharm;
    QList<CPMapUserLayer::FindResult> m_results;
    int m_selectedRow = 0;
};
