#pragma once

#include <QString>

namespace sondrix::test {

// Fails, in this process, the n-th rename onto a file in folder with an errno, while the object
// lives; every other rename goes through. The test program itself defines rename(), so that the
// program's libraries call this one.
class RenameFault
{
public:
    RenameFault(const QString& folder, int n, int error);
    ~RenameFault();
    RenameFault(const RenameFault&) = delete;
    RenameFault& operator=(const RenameFault&) = delete;

    // True when the rename was failed.
    bool hit() const;
};

} // namespace sondrix::test
