/*
 * Builds the widgets that the library editing pages have in common from sizes in design units,
 * each multiplied by the page's horizontal or vertical factor. Fonts are set in points and take no
 * factor here. Each new widget gets its parent at once, so Qt frees it together with the page.
 */
#include "app/libedit/LibEditLayout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace libedit {

namespace {

// The product is cut off, not rounded: 37 at a factor of 1.5 is 55.5 and becomes 55.
int scaled(int design, float factor)
{
    return static_cast<int>(static_cast<float>(design) * factor);
}

} // namespace

void fixPageSize(QWidget* page, float rx, float ry)
{
    page->setFixedSize(scaled(kDesignWidth, rx), scaled(kDesignHeight, ry));
}

QPushButton* rowButton(QWidget* parent, const QString& objectName, float rx, float ry)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    QFont font = button->font();
    font.setPointSize(16);
    button->setFont(font);
    button->setFixedSize(scaled(78, rx), scaled(37, ry));
    return button;
}

void holdPlace(QPushButton* button)
{
    // A layout gives the space of a hidden widget to its neighbours unless this flag is set.
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    button->hide();
}

QFrame* buttonRow(QWidget* parent, QPushButton* left, QPushButton* middle, QPushButton* right,
                  float ry)
{
    auto* row = new QFrame(parent);
    row->setObjectName(QStringLiteral("frame"));
    row->setFixedHeight(scaled(37, ry));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(left);
    // The two equal stretches keep the middle button centred as long as the outer ones are equally
    // wide.
    layout->addStretch();
    layout->addWidget(middle);
    layout->addStretch();
    layout->addWidget(right);
    return row;
}

QLabel* heading(QWidget* parent, const QString& objectName, int pointSize, int height, float ry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    label->setFixedHeight(scaled(height, ry));
    return label;
}

} // namespace libedit
