#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace sondrix::test {

// A value of a settings file as crudini reads it back.
struct IniValue
{
    QString section;
    QString key;
    QString value;
};

bool operator==(const IniValue& a, const IniValue& b);

// One settings file saved through its own save function.
struct SettingsSave
{
    QString name;      // for the table's lines ("travel.ini")
    QString path;      // the file
    QByteArray before; // its bytes before every save
    // Loads the file, changes values and saves through the program's functions; true when the
    // save said the file was written.
    std::function<bool()> save;
    QList<IniValue> changed; // values the save changes
};

// The free room each save of the table finds (0 for the file's size plus one block).
constexpr int kSaveTableFreeKiB[] = {0, 4, 8, 12, 16};

// Inside a small card's namespace only (SONDRIX_RUN_ON_SMALL_CARD): saves once with room, which
// gives the whole new file (every value as crudini reads it, the changed ones among them); then
// puts the card over the file's folder and saves once with each free room of kSaveTableFreeKiB
// and once with the file's size plus one block, each time from the same bytes. After each save
// the file is byte for byte as before or the whole new file, and the save said which; with the
// file's size plus one block free it is written. Prints a line for each save and unmounts the
// card at the end.
void runSaveTable(const SettingsSave& save);

// Every value of the file as crudini reads it, in the file's order; empty when it finds none.
QList<IniValue> crudiniValues(const QString& file);

} // namespace sondrix::test
