/*
 * Supplies the popup texts and lays out label pairs that the caller has already made.
 */
#include "app/collect/VertexPageParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace VertexPageParts {

QStringList MenuEntries(bool running)
{
    QStringList entries{QStringLiteral("Show On Map"), QStringLiteral("Coordinate Set"),
                        QStringLiteral("Property Set"), QStringLiteral("Record Setting")};
    // The two insert entries go in before the last one, so its index moves: 4 while running, 6
    // otherwise.
    if (!running)
        entries << QStringLiteral("Insert Cur. Pt") << QStringLiteral("Insert Data Pt");
    entries << QStringLiteral("Cancel Collectting");
    return entries;
}

void AddValueRow(QVBoxLayout* rows, QLabel* caption, QLabel* value, int captionMaxWidth)
{
    caption->setMaximumWidth(captionMaxWidth);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(0);
    row->addWidget(caption);
    // The stretch of 1 gives the value the width the caption leaves.
    row->addWidget(value, 1);
    rows->addLayout(row);
}

} // namespace VertexPageParts
