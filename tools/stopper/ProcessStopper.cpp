#include "tools/stopper/ProcessStopper.h"

namespace stopper {
namespace {

bool sameProcess(const platform::ProcessEntry& seen, const platform::ProcessEntry& now)
{
    return seen.name == now.name && seen.owner == now.owner;
}

// Only the caller's own processes may be ended. The pidfd is opened before name and owner are
// read again, and the process must still be alive afterwards: then the /proc entry read belongs
// to the process the pidfd holds, not to a newcomer that reused the pid.
bool kill(const platform::ProcessList& processes, const platform::ProcessEntry& match, uid_t user)
{
    if (match.owner != user)
        return false;
    const platform::ProcessHandle handle(match.pid);
    if (!handle.isOpen())
        return false;
    platform::ProcessEntry now;
    if (!processes.describe(match.pid, now) || !sameProcess(match, now) || !handle.isAlive())
        return false;
    return handle.kill();
}

} // namespace

bool terminateByName(const platform::ProcessList& processes, const QString& name, uid_t user,
                     std::ostream& report)
{
    for (const platform::ProcessEntry& entry : processes.processes()) {
        if (entry.name != name)
            continue;
        if (kill(processes, entry, user)) {
            report << "kill process successed\n" << std::flush;
            return true;
        }
        report << "kill process failed\n" << std::flush;
    }
    report << "Exe not found\n" << std::flush;
    return false;
}

} // namespace stopper
