#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair standing in for a receiver on a serial line: the program opens the
// slave path like a port, the test plays the receiver on the master side.
namespace platform {

class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isOpen() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    // Writes every byte to the master side; false when the pair is closed or the write fails.
    bool write(const QByteArray& bytes);
    // Collects what the program wrote until at least minBytes arrived or waitMs passed.
    QByteArray read(int minBytes, int waitMs);
    // Hangs up the master side: the program's reads fail from then on.
    void close();

private:
    int m_master = -1;
    QString m_slavePath;
};

} // namespace platform
