#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

class CPMsgDialog;

// A running message box as the user reads it: the lines its label shows, the width the lines
// were laid out for and a picture of the screen around it.
struct ShownMessage
{
    QString message;
    QStringList lines;
    int width = 0;
    QFont font;
    QImage screen;

    static ShownMessage of(const CPMsgDialog& box);

    // What a reader would object to, one text each: a line wider than the label, a break inside
    // a word that fits on a line, a line that left room for the next word, text lost or changed.
    // Scripts written without spaces may break between any two characters.
    QStringList faults() const;
};
