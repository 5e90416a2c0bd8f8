#pragma once

class QDialog;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;

// The camera dialog's layout, laid out for the 240 x 320 design and scaled by the screen's
// factors: title, size label, a notice (hidden unless something failed), the black preview area
// and the three buttons.
class Ui_frmPhotoPriViewClass
{
public:
    void setupUi(QDialog* dialog, float scaleX, float scaleY);

    QLabel* label = nullptr;
    QLabel* labelPicSize = nullptr;
    QLabel* labelNotice = nullptr;
    QLabel* photoView = nullptr;
    QFrame* frame = nullptr;
    QGridLayout* gridLayout = nullptr;
    QPushButton* backBtn = nullptr;
    QPushButton* playBtn = nullptr;
    QPushButton* menuBtn = nullptr;
};
