#pragma once

#include <QStringList>

class QWidget;

// What a user sees wrong on a shown page: each finding is one line naming the widget.
namespace PageLooks {

// Shown push buttons that draw neither a text, an icon nor a picture of their style sheet, or
// whose text does not stand out from their face.
QStringList blankButtons(QWidget* top);

// Shown push buttons with a picture and no text that draw the picture at less than two thirds of
// its own size: a small mark in a large button.
QStringList shrunkPictures(QWidget* top);

// Shown labels, buttons, check boxes, combo boxes and group boxes whose text is wider (or, for
// labels, taller) than the widget gives it; header sections narrower than their title; list and
// table items lower than their delegate asks (the texts a delegate draws itself).
QStringList cutTexts(QWidget* top);

// Shown labels whose text, placed by its alignment, leaves what the user sees of the label (its
// parents clip it): a right-aligned value cut at its start, a left-aligned one at its end.
QStringList clippedTexts(QWidget* top);

// Shown labels side by side on one line whose texts touch or overlap, so that they read as one
// ("1112.50mPDOP:0.0"); a caption ending in a colon may touch the value it names.
QStringList runTogetherTexts(QWidget* top);

// Shown combo boxes whose drop-down rows would be lower than least pixels: finger targets.
QStringList lowComboRows(QWidget* top, int least);

// Shown rows of lists and tables lower than least pixels: finger targets.
QStringList lowListRows(QWidget* top, int least);

// Shown texts with a Chinese character, other than those holding one of the user's names.
QStringList chineseTexts(QWidget* top, const QStringList& userNames);

} // namespace PageLooks
