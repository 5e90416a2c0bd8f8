/*
 * Keeps signal flags and data words behind one process-wide lock. Setting an event wakes every
 * waiter, and each waiter then looks through its own list and consumes the first signalled event
 * it finds. Named events are shared through a table that does not own them, so an event lives as
 * long as its users hold it.
 */
#include "platform/NamedEvent.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace platform {

namespace {

struct Shared
{
    std::mutex lock;
    std::condition_variable changed;
    std::map<QString, std::weak_ptr<NamedEvent>> byName; // guarded by lock
};

Shared& shared()
{
    static Shared instance;
    return instance;
}

} // namespace

NamedEvent::NamedEvent(QString name) : m_name(std::move(name)) {}

NamedEvent::~NamedEvent()
{
    if (m_name.isEmpty())
        return;
    Shared& s = shared();
    const std::lock_guard<std::mutex> guard(s.lock);
    // Between the last release and this lock another thread may have created a new event of the
    // same name; its entry is not expired and must stay.
    const auto found = s.byName.find(m_name);
    if (found != s.byName.end() && found->second.expired())
        s.byName.erase(found);
}

std::shared_ptr<NamedEvent> NamedEvent::create(const QString& name)
{
    if (name.isEmpty())
        return std::shared_ptr<NamedEvent>(new NamedEvent(QString()));
    Shared& s = shared();
    const std::lock_guard<std::mutex> guard(s.lock);
    // A name not seen before gets an empty weak pointer here, whose lock() gives null.
    if (std::shared_ptr<NamedEvent> existing = s.byName[name].lock())
        return existing;
    std::shared_ptr<NamedEvent> made(new NamedEvent(name));
    s.byName[name] = made;
    return made;
}

void NamedEvent::set()
{
    Shared& s = shared();
    {
        const std::lock_guard<std::mutex> guard(s.lock);
        m_signalled = true;
    }
    // Waiters watch different events, so waking just one could wake the wrong one.
    s.changed.notify_all();
}

void NamedEvent::setData(uint32_t data)
{
    const std::lock_guard<std::mutex> guard(shared().lock);
    m_data = data;
}

uint32_t NamedEvent::data() const
{
    const std::lock_guard<std::mutex> guard(shared().lock);
    return m_data;
}

int NamedEvent::waitAny(const std::vector<NamedEvent*>& events, int timeoutMs)
{
    Shared& s = shared();
    std::unique_lock<std::mutex> guard(s.lock);
    int index = -1;
    // Runs under the lock. With events 1 and 2 both signalled it returns 1 and leaves 2 set for
    // the next wait. Null entries are skipped but keep their index.
    const auto ready = [&events, &index] {
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i] && events[i]->m_signalled) {
                events[i]->m_signalled = false;
                index = static_cast<int>(i);
                return true;
            }
        }
        return false;
    };
    // The condition is tested before sleeping, so an event set earlier is not missed and a time of
    // 0 just polls.
    if (timeoutMs < 0)
        s.changed.wait(guard, ready);
    else
        s.changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), ready);
    return index;
}

} // namespace platform
