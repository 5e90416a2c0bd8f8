#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <string>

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

// The free room of each row of a save table, in KiB; kSizePlusOneBlock: the file's size plus one
// block.
constexpr int kSizePlusOneBlock = -1;
constexpr int kSaveTableRooms[] = {0, 4, 8, 12, 16, kSizePlusOneBlock};

// A row's name: "Free4KiB", "SizePlusOneBlock".
std::string saveRoomName(int freeKiB);

// Inside a small card's namespace only (SONDRIX_RUN_ON_SMALL_CARD), in a process of its own
// (QSettings keeps what it read and what it failed to write for the process): saves once with room,
// which gives the whole new file (every value as crudini reads it, the changed ones among them);
// then puts the card over the file's folder, writes the file as before, leaves freeKiB free and
// saves. The file is then byte for byte as before or the whole new file, and the save said which;
// with the file's size plus one block free it is written. Prints what the save said and left.
void runSaveRow(const SettingsSave& save, int freeKiB);

// Fills the file system of folder with "filler.bin" (made anew) until exactly bytes are free;
// false when it cannot.
bool leaveFree(const QString& folder, qint64 bytes);

// Every value of the file as crudini reads it, in the file's order; empty when it finds none.
QList<IniValue> crudiniValues(const QString& file);

} // namespace sondrix::test
