#pragma once

#include "platform/ProcessList.h"

#include <QString>

#include <ostream>

// Ends a running program by its executable name.
namespace stopper {

// The start-up accelerator's program name as the shell starts it.
inline const QString kAcceleratorName = QStringLiteral("Pentrell");

// Kills the first process, in ascending pid order, whose name is exactly `name`, reporting
// "kill process successed\n", or "kill process failed\n" for each match that cannot be ended
// (another user's, or gone) and then "Exe not found\n". True when one was killed.
bool terminateByName(const platform::ProcessList& processes, const QString& name, uid_t user,
                     std::ostream& report);

} // namespace stopper
