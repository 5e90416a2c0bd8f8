#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QStyledItemDelegate>

// Paints a settings row: the title as usual, then the description in a font of its own, flush
// right 15 px from the edge when it fits beside the title, else left after the title, clipped.
class CPSettingItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CPSettingItemDelegate(QObject* parent = nullptr);
    ~CPSettingItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Where the last description was drawn (its bounding rectangle as measured).
    QRect LastDescriptionRect() const { return m_descriptionRect; }
    QFont DescriptionFont() const { return m_font; }

private:
    QFont m_font;
    QFontMetrics m_metrics;
    mutable QRect m_descriptionRect;
};
