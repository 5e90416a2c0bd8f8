#include "app/shell/CPSettingItemDelegate.h"

#include "framework/core/frameGlobal.h"

#include <QPainter>

namespace {

QFont descriptionFont()
{
    QFont font;
    font.setPixelSize(static_cast<int>(frameGlobal::GetResizeY() * 14));
    return font;
}

constexpr int kMargin = 15;

} // namespace

CPSettingItemDelegate::CPSettingItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_font(descriptionFont()), m_metrics(m_font)
{}

CPSettingItemDelegate::~CPSettingItemDelegate() = default;

void CPSettingItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    painter->save();
    QStyledItemDelegate::paint(painter, option, index);
    const QFontMetrics titleMetrics(painter->font());
    painter->setFont(m_font);

    const QString description = index.data(Qt::UserRole).toString();
    const QString title = index.data(Qt::DisplayRole).toString();
    m_descriptionRect = m_metrics.boundingRect(description);
    const int titleWidth = titleMetrics.horizontalAdvance(title);

    const QRect item = option.rect;
    const bool fits = item.width() - m_descriptionRect.width() - 25 >= titleWidth;
    const Qt::Alignment align = (fits ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const QRect target(item.x() + titleWidth + kMargin,
                       item.y() + (item.height() - m_metrics.height()) / 2,
                       item.width() - titleWidth - 2 * kMargin, m_metrics.height());
    painter->drawText(target, static_cast<int>(align), description);
    painter->restore();
}
