#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QStyledItemDelegate>

// Paints a settings row: the title as usual, then the description in a font of its own, flush
// right 15 px from the edge when it fits beside the title, else left after the title, wrapped
// onto as many lines as it needs (the row grows to hold them) so that no part of it is cut.
class CPSettingItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CPSettingItemDelegate(QObject* parent = nullptr);
    ~CPSettingItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the last description was drawn (its bounding rectangle as measured).
    QRect LastDescriptionRect() const { return m_descriptionRect; }
    QFont DescriptionFont() const { return m_font; }

private:
    // Whether the description stands on one line, flush right, beside the title.
    bool FitsBesideTitle(const QString& description, int itemWidth, int titleWidth) const;
    // The room right of the title that a description has, in a row of the given rectangle.
    static QRect DescriptionRoom(const QRect& item, int titleWidth);
    // The lines a description takes when it is wrapped into the given width.
    int LineCount(const QString& description, int width) const;

    QFont m_font;
    QFontMetrics m_metrics;
    mutable QRect m_descriptionRect;
};
