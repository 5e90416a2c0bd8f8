#pragma once

#include "tests/projectdb/ProgramRuns.h"

#include <QString>

namespace sondrix::test {

// A program of the system's: in the administrator's folders too, which a user's PATH may lack.
// Empty when it is not installed.
QString tool(const char* name);

// One card slot: images of a file system put into the same loop device in turn, each mounted
// over the card's folder while it is in. As a card reader does, the slot's device keeps the last
// card until another goes in, and the next card goes into it at once, so that no other program
// takes the device while the slot is empty. Taken out and the device let go on destruction.
class CardSlot
{
public:
    explicit CardSlot(QString folder);
    ~CardSlot();
    CardSlot(const CardSlot&) = delete;
    CardSlot& operator=(const CardSlot&) = delete;

    // Empty when image holds an empty file system of type ("xfs", "ext4"), else why not.
    static QString format(const QString& image, const QString& type);
    // Empty when image is in the slot's device and mounted, else why not. The device is the same
    // each time, unless another program took it between two cards.
    QString putIn(const QString& image, const QString& type);
    // Unmounted: what the card holds is on its image.
    void takeOut();
    const QString& device() const { return m_device; }

private:
    ProgramRun attachToTheSlotsDevice(const QString& image) const;
    void letGoOfTheDevice();

    QString m_folder;
    QString m_image;
    QString m_device;
    bool m_attached = false;
    bool m_in = false;
};

} // namespace sondrix::test
