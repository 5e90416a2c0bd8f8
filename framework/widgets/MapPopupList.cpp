/*
 * Builds the styled pop-up list and works out its height. An unreadable style resource gives an
 * empty sheet, so the list keeps its default look.
 */
#include "framework/widgets/MapPopupList.h"

#include "framework/widgets/FlickCharm.h"

#include <QFile>
#include <QListWidget>

#include <algorithm>

namespace MapPopupList {

namespace {

QString styleSheet()
{
    QFile file(QStringLiteral(":/STYLE/MapInfoButtonList.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll());
}

} // namespace

QListWidget* create(QWidget* owner, FlickCharm* charm)
{
    auto* list = new QListWidget(owner);
    list->setWindowFlags(Qt::Popup);
    list->hide();
    list->setAlternatingRowColors(true);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setStyleSheet(styleSheet());
    charm->activateOn(list);
    list->installEventFilter(owner);
    return list;
}

int height(const QListWidget& list, int frame, int cap)
{
    // The first row's height stands for all rows: 5 rows of 20 with a frame of 2 give 102. An
    // empty list gives the frame alone.
    return std::min(list.count() * list.sizeHintForRow(0) + frame, cap);
}

} // namespace MapPopupList
