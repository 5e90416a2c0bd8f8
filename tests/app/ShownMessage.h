#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class CPMsgDialog;
class QFontMetrics;

// A running message box as the user reads it: the lines its label shows, the width the lines
// were wrapped for, where the box and its buttons lie and a picture of the screen around it.
struct ShownMessage
{
    QString message;
    QString shownText; // the label's text
    QStringList lines; // after the empty line the wrapped text begins with
    int width = 0;
    QFont font;
    QImage screen;
    QRect box;            // in the window
    QList<QRect> buttons; // in the window; empty where one is hidden

    static ShownMessage of(const CPMsgDialog& box);

    // The lines the box's rule makes of text for that width, measured character by character as
    // the run from the line's start grows: the first run that no longer fits ends the line before
    // its last two characters, which begin the next line; a line feed ends a line and shows no
    // more; where not even two characters fit, each character is a line of its own.
    static QStringList linesByTheRule(const QString& text, const QFontMetrics& metrics, int width);

    // What a reader would object to, one text each: no leading empty line, lines other than the
    // rule makes, a line wider than the label, a line broken by width that is not followed by the
    // two characters that overflowed, text lost, the box or a button not whole on the screen.
    QStringList faults() const;
};
