#pragma once

#include <QProcess>
#include <QString>

namespace sondrix::test {

// Another program holding a write lock on a file while this object lives: sqlite3 inside an
// exclusive transaction for a database (no other connection reads or writes it), flock(1) for
// any other file.
class OtherProgramLock
{
public:
    enum class Kind
    {
        Database,
        File
    };
    OtherProgramLock(const QString& path, Kind kind);
    ~OtherProgramLock();
    OtherProgramLock(const OtherProgramLock&) = delete;
    OtherProgramLock& operator=(const OtherProgramLock&) = delete;

    // True once the other program holds the lock.
    bool held() const { return m_held; }
    // Lets go and waits for the program to end.
    void release();

private:
    QProcess m_process;
    bool m_held = false;
};

} // namespace sondrix::test
