/*
 * Builds the dialog's widgets from top to bottom in one pass and leaves pointers to them in the
 * public members for the dialog's code. Each widget has the dialog or the button frame as parent,
 * so Qt deletes it with its parent and this class owns nothing. The scale factors reach only the
 * title's height and the buttons; margins, spacing and minimum sizes stay plain pixels.
 */
#include "camera/program/frmPhotoPriView.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Sizes before scaling: on a 480 x 640 screen both factors are 2, which gives a 40 pixel title and
// buttons of 156 x 74.
constexpr int kTitleHeight = 20;
constexpr int kButtonWidth = 78;
constexpr int kButtonHeight = 37;

QPushButton* makeButton(const char* name, const QString& text, QWidget* parent, float scaleX,
                        float scaleY)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    // Rounded to the nearest pixel: a factor of 1.5 makes 37 into 55.5 and then 56.
    button->setFixedSize(qRound(kButtonWidth * scaleX), qRound(kButtonHeight * scaleY));
    return button;
}

} // namespace

void Ui_frmPhotoPriViewClass::setupUi(QDialog* dialog, float scaleX, float scaleY)
{
    dialog->setObjectName(QStringLiteral("frmPhotoPriViewClass"));
    dialog->setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QVBoxLayout(dialog);
    layout->setSpacing(3);
    layout->setContentsMargins(3, 3, 3, 3);

    label = new QLabel(QStringLiteral("预 览"), dialog);
    label->setObjectName(QStringLiteral("label"));
    QFont titleFont = label->font();
    titleFont.setPointSize(12);
    label->setFont(titleFont);
    label->setFixedHeight(qRound(kTitleHeight * scaleY));
    layout->addWidget(label);

    auto* sizeRow = new QHBoxLayout;
    labelPicSize = new QLabel(QStringLiteral("图片尺寸："), dialog);
    labelPicSize->setObjectName(QStringLiteral("labelPicSize"));
    labelPicSize->setMinimumWidth(150);
    sizeRow->addWidget(labelPicSize);
    sizeRow->addStretch(1);
    layout->addLayout(sizeRow);

    labelNotice = new QLabel(dialog);
    labelNotice->setObjectName(QStringLiteral("labelNotice"));
    labelNotice->setWordWrap(true);
    // A hidden widget takes no room in the layout, so the preview has that height until the notice
    // is shown.
    labelNotice->hide();
    layout->addWidget(labelNotice);

    photoView = new QLabel(dialog);
    photoView->setObjectName(QStringLiteral("photoView"));
    photoView->setStyleSheet(
        QStringLiteral("background-color: rgb(0, 0, 0); color: rgb(255, 255, 255);"));
    photoView->setAlignment(Qt::AlignCenter);
    photoView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A label holding a pixmap asks for at least the pixmap's size; this explicit minimum
    // overrides that, so a large picture cannot force the dialog to grow.
    photoView->setMinimumSize(1, 1);
    // The one row with a stretch factor, so it takes the height the other rows leave.
    layout->addWidget(photoView, 1);

    frame = new QFrame(dialog);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setMinimumHeight(38);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    gridLayout = new QGridLayout(frame);
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    backBtn = makeButton("backBtn", QStringLiteral("返 回"), frame, scaleX, scaleY);
    playBtn = makeButton("playBtn", QStringLiteral("拍 照"), frame, scaleX, scaleY);
    menuBtn = makeButton("menuBtn", QString(), frame, scaleX, scaleY);
    gridLayout->addWidget(backBtn, 0, 0);
    gridLayout->addWidget(playBtn, 0, 1);
    gridLayout->addWidget(menuBtn, 0, 2);
    layout->addWidget(frame);
}
