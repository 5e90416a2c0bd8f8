/*
 * Draws and measures a list row whose title comes from Qt::DisplayRole and whose description comes
 * from Qt::UserRole. Both paint and sizeHint ask FitsBesideTitle whether one line is enough, and
 * otherwise wrap with LineCount into the width that DescriptionRoom gives. They must go on sharing
 * these helpers, or the height reserved for a row no longer matches the text drawn in it.
 * Description sizes are measured with m_metrics, which is built once from m_font.
 */
#include "app/shell/CPSettingItemDelegate.h"

#include "framework/core/frameGlobal.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace {

QFont descriptionFont()
{
    QFont font;
    // The cast drops the fraction: a vertical scale of 1.3 gives 18.2 and so 18 pixels.
    font.setPixelSize(static_cast<int>(frameGlobal::GetResizeY() * 14));
    return font;
}

constexpr int kMargin = 15;

// Breaks between words, and inside a word (a long port path) only when it has no room.
QTextOption wrapping()
{
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// The row's rectangle as the view lays it out; a size hint is asked with no rectangle yet.
QRect itemRect(const QStyleOptionViewItem& option)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (!view)
        return option.rect;
    // Only the width is taken from the viewport, because the width decides how the description
    // wraps.
    return QRect(option.rect.topLeft(), QSize(view->viewport()->width(), option.rect.height()));
}

} // namespace

// m_metrics is built from m_font, and members are initialised in the order of their declaration,
// so the header must keep m_font first.
CPSettingItemDelegate::CPSettingItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_font(descriptionFont()), m_metrics(m_font)
{}

CPSettingItemDelegate::~CPSettingItemDelegate() = default;

bool CPSettingItemDelegate::FitsBesideTitle(const QString& description, int itemWidth,
                                            int titleWidth) const
{
    // In a 240-pixel row an 80-pixel description leaves 240 - 80 - 25 = 135, so titles up to 135
    // pixels wide keep it on one line.
    return itemWidth - m_metrics.boundingRect(description).width() - 25 >= titleWidth;
}

QRect CPSettingItemDelegate::DescriptionRoom(const QRect& item, int titleWidth)
{
    // One margin separates the title from the text and one stays free at the right edge. A
    // 240-pixel row at x 0 with a 100-pixel title gives x 115 and width 110. A very long title can
    // make the width negative, which LineCount accepts.
    return QRect(item.x() + titleWidth + kMargin, item.y(), item.width() - titleWidth - 2 * kMargin,
                 item.height());
}

int CPSettingItemDelegate::LineCount(const QString& description, int width) const
{
    // Empty text or no room counts as one line, so a row never shrinks below its normal height.
    if (description.isEmpty() || width <= 0)
        return 1;
    QTextLayout layout(description, m_font);
    layout.setTextOption(wrapping());
    layout.beginLayout();
    int lines = 0;
    // Each line needs its width before the next is created, since that fixes where the next one
    // starts. createLine returns an invalid line when the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return std::max(lines, 1);
}

void CPSettingItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    painter->save();
    QStyledItemDelegate::paint(painter, option, index);
    // Taken before setFont below replaces the painter's font, so the title is measured in its own
    // font.
    const QFontMetrics titleMetrics(painter->font());
    painter->setFont(m_font);

    const QString description = index.data(Qt::UserRole).toString();
    const QString title = index.data(Qt::DisplayRole).toString();
    // Measured as a single line relative to the origin, not to the row, even when the text is then
    // drawn wrapped.
    m_descriptionRect = m_metrics.boundingRect(description);
    const int titleWidth = titleMetrics.horizontalAdvance(title);

    const QRect item = option.rect;
    const QRect room = DescriptionRoom(item, titleWidth);
    if (FitsBesideTitle(description, item.width(), titleWidth)) {
        const QRect target(room.x(), item.y() + (item.height() - m_metrics.height()) / 2,
                           room.width(), m_metrics.height());
        painter->drawText(target, static_cast<int>(Qt::AlignRight | Qt::AlignVCenter), description);
    } else {
        // The wrapped lines are centred as one block: three lines at a spacing of 18 take 54
        // pixels and start 3 pixels down in a 60-pixel row.
        const int height = LineCount(description, room.width()) * m_metrics.lineSpacing();
        const QRect target(room.x(), item.y() + (item.height() - height) / 2, room.width(), height);
        painter->drawText(target, description, wrapping());
    }
    painter->restore();
}

QSize CPSettingItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString title = index.data(Qt::DisplayRole).toString();
    const int titleWidth = QFontMetrics(option.font).horizontalAdvance(title);
    const QRect item = itemRect(option);
    const QString description = index.data(Qt::UserRole).toString();
    // Makes the same choice as paint. With a base height of 40, three lines at a spacing of 18
    // give 40 + 2 * 18 = 76.
    const int lines = FitsBesideTitle(description, item.width(), titleWidth)
                          ? 1
                          : LineCount(description, DescriptionRoom(item, titleWidth).width());
    // Every further line adds its spacing to the row's one-line height.
    size.setHeight(size.height() + (lines - 1) * m_metrics.lineSpacing());
    return size;
}
