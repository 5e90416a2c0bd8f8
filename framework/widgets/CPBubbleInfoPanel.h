#pragma once

#include "framework/mapview/CPMapUserLayer.h"
#include "kelvane_export.h"

#include <QList>
#include <QWidget>

class QLabel;

// The map's call-out: the first hit's name, pointing at a map point with its bottom centre.
// A small stand-in until the map page brings the full panel with its "more" list.
class KELVANE_EXPORT CPBubbleInfoPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CPBubbleInfoPanel(QWidget* parent, Qt::WindowFlags flags = {});

    // An empty list shows nothing.
    void SetInfoList(const QList<CPMapUserLayer::FindResult>& results);
    QString ShownText() const;
    void SetPointPos(int x, int y);

signals:
    void MoreInfoClicked(int id);

private:
    QLabel* m_label;
};
