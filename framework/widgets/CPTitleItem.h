#pragma once

#include "kelvane_export.h"

#include <QObject>
#include <QPixmap>
#include <QString>

class CPTitleItems;

// One cell of the title bar: a text or a picture, a width, and a left edge that the list
// holding it computes. The expanded item of a list takes the width the others leave.
class KELVANE_EXPORT CPTitleItem : public QObject
{
    Q_OBJECT

public:
    enum enumShowStyle
    {
        ShowText = 0,
        ShowPicture = 1,
    };

    CPTitleItem();
    CPTitleItem(const QString& name, const int& width, const enumShowStyle& style,
                const bool& expanded, const QString& shownString, const QPixmap& picture);
    CPTitleItem(const QString& name, const int& width, const bool& expanded,
                const QPixmap& picture);
    CPTitleItem(const QString& name, const int& width, const bool& expanded,
                const QString& shownString, bool alignLeft);
    CPTitleItem(const CPTitleItem& other);
    CPTitleItem& operator=(const CPTitleItem& other);
    ~CPTitleItem() override;

    QString Name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString ShownString() const { return m_shownString; }
    void setShownString(const QString& text) { m_shownString = text; }
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture) { m_picture = picture; }
    enumShowStyle ShowStyle() const { return m_showStyle; }
    void setShowStyle(enumShowStyle style) { m_showStyle = style; }
    int Width() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    int Left() const { return m_left; }
    void setLeft(int left) { m_left = left; }
    bool Expanded() const { return m_expanded; }
    // True first clears the flag of every item of the keeper's list.
    void setExpanded(bool expanded);
    bool AlignLeft() const { return m_alignLeft; }
    void setAlignLeft(bool alignLeft) { m_alignLeft = alignLeft; }
    CPTitleItems* Keeper() const { return m_keeper; }
    void setKeeper(CPTitleItems* keeper) { m_keeper = keeper; }

private:
    QString m_name;
    QString m_shownString;
    bool m_alignLeft = true;
    QPixmap m_picture;
    enumShowStyle m_showStyle = ShowText;
    int m_width = 0;
    bool m_expanded = false;
    int m_left = 0;
    CPTitleItems* m_keeper = nullptr;
};
