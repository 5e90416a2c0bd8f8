#pragma once

class FlickCharm;
class QListWidget;
class QWidget;

// The pop-up list of names that the map's panels open: one look, one way of sizing it.
namespace MapPopupList {

// A hidden pop-up list owned by owner, which also watches its events; charm flicks it.
QListWidget* create(QWidget* owner, FlickCharm* charm);

// The height that shows every row plus the frame, at most cap.
int height(const QListWidget& list, int frame, int cap);

} // namespace MapPopupList
