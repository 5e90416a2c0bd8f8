/*
 * Holds what one title cell shows, as text or a picture, along with its place in the row. The
 * constructors differ in how the show style is set: passed in, forced to picture, or left at the
 * member's default. Copying carries over the content but not the link to the keeper, which
 * setExpanded() uses to reach the other items.
 */
#include "framework/widgets/CPTitleItem.h"

#include "framework/widgets/CPTitleItems.h"

CPTitleItem::CPTitleItem() = default;

CPTitleItem::CPTitleItem(const QString& name, const int& width, const enumShowStyle& style,
                         const bool& expanded, const QString& shownString, const QPixmap& picture)
    : m_name(name), m_shownString(shownString), m_picture(picture), m_showStyle(style),
      m_width(width), m_expanded(expanded)
{}

CPTitleItem::CPTitleItem(const QString& name, const int& width, const bool& expanded,
                         const QPixmap& picture)
    : m_name(name), m_picture(picture), m_showStyle(ShowPicture), m_width(width),
      m_expanded(expanded)
{}

CPTitleItem::CPTitleItem(const QString& name, const int& width, const bool& expanded,
                         const QString& shownString, bool alignLeft)
    : m_name(name), m_shownString(shownString), m_alignLeft(alignLeft), m_width(width),
      m_expanded(expanded)
{}

// The copy is a new QObject without parent or connections, and its left edge is not taken over, so
// it has to be laid out again.
CPTitleItem::CPTitleItem(const CPTitleItem& other)
    : QObject(), m_name(other.m_name), m_shownString(other.m_shownString),
      m_alignLeft(other.m_alignLeft), m_picture(other.m_picture), m_showStyle(other.m_showStyle),
      m_width(other.m_width), m_expanded(other.m_expanded)
{}

CPTitleItem& CPTitleItem::operator=(const CPTitleItem& other)
{
    m_name = other.m_name;
    m_shownString = other.m_shownString;
    m_picture = other.m_picture;
    m_showStyle = other.m_showStyle;
    m_width = other.m_width;
    m_expanded = other.m_expanded;
    m_left = other.m_left;
    return *this;
}

CPTitleItem::~CPTitleItem() = default;

void CPTitleItem::setExpanded(bool expanded)
{
    // Clearing comes first, so that it cannot wipe out the flag set for this item below. An item
    // without a keeper just changes its own flag.
    if (expanded && m_keeper)
        m_keeper->ClearExpanded();
    m_expanded = expanded;
}
