/*
 * Builds the small widget groups that the style pages stack in their columns. Each function
 * creates its widgets under the given parent, adds them to the caller's layout and returns the one
 * widget the caller may fill or connect; the Qt parent deletes them all.
 */
#include "app/collect/StylePageParts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace stylepage {

namespace {

QLabel* label(const QString& title, int pointSize, QWidget* parent)
{
    auto* label = new QLabel(title, parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}

} // namespace

QComboBox* addLabelledCombo(QBoxLayout& column, const QString& title, int labelPointSize,
                            QWidget* parent)
{
    // The block layout has no parent until addLayout below hands it to the column, which then owns
    // it.
    auto* block = new QVBoxLayout;
    block->setSpacing(0);
    auto* combo = new QComboBox(parent);
    QFont font = combo->font();
    font.setPointSize(11);
    combo->setFont(font);
    block->addWidget(label(title, labelPointSize, parent));
    block->addWidget(combo);
    column.addLayout(block);
    return combo;
}

QFrame* addSampleFrame(QBoxLayout& column, const QString& title, int labelPointSize,
                       QWidget* parent)
{
    auto* block = new QVBoxLayout;
    block->setSpacing(0);
    block->addWidget(label(title, labelPointSize, parent));
    auto* row = new QHBoxLayout;
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("viewFrame"));
    frame->setFrameShape(QFrame::WinPanel);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(1);
    frame->setMidLineWidth(4);
    row->addWidget(frame);
    // The stretch takes the spare width, so the frame is not pulled across the whole page.
    row->addStretch();
    block->addLayout(row);
    column.addLayout(block);
    return frame;
}

QPushButton* addBackBar(QBoxLayout& page, QWidget* parent)
{
    auto* bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("frame_2"));
    // A fixed vertical policy keeps spare page height out of the bar.
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(bar);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    auto* back = new QPushButton(bar);
    back->setObjectName(QStringLiteral("backpushBtn"));
    back->setFlat(true);
    back->setIcon(QIcon(QStringLiteral(":/images/common/back.png")));
    row->addWidget(back);
    row->addStretch();
    page.addWidget(bar);
    return back;
}

} // namespace stylepage
