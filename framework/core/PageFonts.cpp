#include "framework/core/PageFonts.h"

#include <QFont>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace PageFonts {

namespace {

// A table's or tree's column header; other views have none.
QHeaderView* columnHeader(QAbstractItemView* view)
{
    if (auto* table = qobject_cast<QTableView*>(view))
        return table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(view))
        return tree->header();
    return nullptr;
}

// The width that sizing a column to its contents gives it: its items' and its title's.
int contentsWidth(QAbstractItemView* view, QHeaderView* header, int column)
{
    const int title = header->isHidden() ? 0 : header->sectionSizeHint(column);
    return std::max(view->sizeHintForColumn(column), title);
}

struct FittedColumn
{
    QAbstractItemView* view;
    QHeaderView* header;
    int column;
};

// The columns of the page's tables and trees that are as wide as their contents.
std::vector<FittedColumn> fittedColumns(QWidget* page)
{
    std::vector<FittedColumn> fitted;
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>()) {
        QHeaderView* header = columnHeader(view);
        for (int column = 0; header && column < header->count(); ++column) {
            if (!header->isSectionHidden(column) &&
                header->sectionSize(column) == contentsWidth(view, header, column))
                fitted.push_back({view, header, column});
        }
    }
    return fitted;
}

} // namespace

void scale(QWidget* page, double factor)
{
    if (!page || factor <= 1.0)
        return;
    // A page sizes its columns to their contents while it is built, in the fonts before they
    // grow; those columns are sized again in the grown fonts.
    const std::vector<FittedColumn> fitted = fittedColumns(page);
    // Every font is read before any is changed, so that none grows twice through a parent.
    std::vector<std::pair<QWidget*, QFont>> fonts{{page, page->font()}};
    for (QWidget* child : page->findChildren<QWidget*>())
        fonts.emplace_back(child, child->font());
    for (auto& [widget, font] : fonts) {
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * factor);
        else if (widget == page && font.pixelSize() > 0)
            font.setPixelSize(static_cast<int>(font.pixelSize() * factor));
        else
            continue;
        widget->setFont(font);
    }
    if (fitted.empty())
        return;
    // The style sheets' fonts are applied when a widget is polished.
    page->ensurePolished();
    for (const FittedColumn& column : fitted)
        column.header->resizeSection(column.column,
                                     contentsWidth(column.view, column.header, column.column));
}

} // namespace PageFonts
