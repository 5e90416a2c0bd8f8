/*
 * Fills combo boxes with colours, widths and line types and returns the index to select, leaving
 * the selection itself to the caller. Each entry carries its value as item data, which colourAt
 * and intAt read back. If a usable current value is not in the table, it is appended, so its index
 * equals count.
 */
#include "app/collect/StyleChoices.h"

#include <QComboBox>
#include <QCoreApplication>

namespace stylechoices {

namespace {

QString translated(const char* name)
{
    return QCoreApplication::translate("QObject", name);
}

} // namespace

int fillColours(QComboBox& combo, const colStruct* table, int count, const QColor& current)
{
    combo.clear();
    int selected = -1;
    for (int i = 0; i < count; ++i) {
        combo.addItem(translated(table[i].name), table[i].color);
        if (selected < 0 && current.isValid() && table[i].color == current)
            selected = i;
    }
    // An invalid colour cannot be appended, so index 0 is returned.
    if (selected >= 0 || !current.isValid())
        return std::max(selected, 0);
    combo.addItem(current.name(QColor::HexRgb), current);
    return count;
}

int fillWidths(QComboBox& combo, const QString* table, int count, int current)
{
    combo.clear();
    int selected = -1;
    for (int i = 0; i < count; ++i) {
        combo.addItem(table[i], table[i].toInt());
        if (selected < 0 && table[i].toInt() == current)
            selected = i;
    }
    // With widths 1, 2, 4 and current 3, a fourth entry is added at index 3; current 0 gives index
    // 0.
    if (selected >= 0 || current <= 0)
        return std::max(selected, 0);
    combo.addItem(QString::number(current), current);
    return count;
}

int fillTypes(QComboBox& combo, const lineTypeStruct* table, int count, int current)
{
    combo.clear();
    int selected = -1;
    for (int i = 0; i < count; ++i) {
        combo.addItem(translated(table[i].name), int(table[i].style));
        if (selected < 0 && int(table[i].style) == current)
            selected = i;
    }
    // Unmatched styles are appended whatever their number, 0 and negatives included.
    if (selected >= 0)
        return selected;
    combo.addItem(QCoreApplication::translate("QObject", "Style %1").arg(current), current);
    return count;
}

QColor colourAt(const QComboBox& combo, int index)
{
    return combo.itemData(index).value<QColor>();
}

int intAt(const QComboBox& combo, int index)
{
    return combo.itemData(index).toInt();
}

} // namespace stylechoices
