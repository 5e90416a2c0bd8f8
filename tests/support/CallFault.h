#pragma once

#include <QString>

namespace sondrix::test {

// Fails or kills, in this process, the n-th call of one kind onto one file, while the object
// lives; every other call goes through. The program that links this file defines rename() and
// fsync() itself, so the program's libraries call these. A call is chosen by its file:
//  - "rename": a rename onto target (or, when target ends with '/', onto any file in it);
//  - "fsync": a sync of a file written to replace target: one beside it named after it
//    (".<name>..." or "<name>....", any such in the folder when target ends with '/').
// error 0 kills the process at that call, as a kill before the call reaches the file system.
class CallFault
{
public:
    CallFault(const QString& call, const QString& target, int n, int error);
    ~CallFault();
    CallFault(const CallFault&) = delete;
    CallFault& operator=(const CallFault&) = delete;

    // True when the call was failed.
    bool hit() const;

    // A fault from the text "<call>:<n>:<errno, 0 to kill>:<target>" (a helper's environment);
    // null for an empty or malformed text.
    static CallFault* fromText(const QString& text);
};

} // namespace sondrix::test
