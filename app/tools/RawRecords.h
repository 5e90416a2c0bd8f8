#pragma once

#include "app/tools/RawStreamCutter.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

// The records of our own in a ".raw" file, framed by the sync bytes AC E4 9A 54, and a reader
// that splits a whole file into those records and the board's messages.
namespace RawRecords {

constexpr uint16_t kPointStart = 3100;
constexpr uint16_t kPointStop = 3101;
constexpr uint16_t kConfig = 3200;

constexpr int kHeaderSize = 10;
constexpr int kPointStartSize = 42;
constexpr int kConfigFixedSize = 164;
constexpr int kLabelBytes = 17;
constexpr int kMaxDeviceText = 32;
constexpr uint8_t kScrambleConstant = 0x5D;

QByteArray configRecord(const QByteArray& deviceText, const QByteArray& boardName);
QByteArray pointStartRecord(const QByteArray& label);
QByteArray pointStopRecord();

// The device text as stored: byte i becomes byte i XOR (constant + 37 i), modulo 256. Applying it
// again gives the text back.
QByteArray scramble(const QByteArray& text, uint8_t constant = kScrambleConstant);

// A point label in the device's 8-bit text, cut to whole characters of at most 17 bytes.
QByteArray pointLabel(const QString& label);

// The board name written into the configuration record, empty for a board type without one.
QByteArray boardName(int boardType);
// The board type of a stored board name; -1 for an unknown name.
int boardTypeOfName(const QByteArray& name);

struct Item
{
    enum Kind
    {
        PointStart,
        PointStop,
        Config,
        Message
    };
    Kind kind = Message;
    qsizetype offset = 0;
    qsizetype size = 0;
    QByteArray label;      // point start
    QByteArray boardName;  // configuration
    QByteArray deviceText; // configuration, unscrambled
};

struct Parse
{
    bool ok = false;
    QString error; // empty when ok
    QVector<Item> items;
};

// Splits a file into whole records and messages. The messages are framed by the board of the
// configuration record, or by the framing given while no such record has been met. Stops at the
// first bytes that are neither, with the reason and the items before them.
Parse parse(const QByteArray& bytes,
            RawStreamCutter::Framing framing = RawStreamCutter::Framing::None);

} // namespace RawRecords
