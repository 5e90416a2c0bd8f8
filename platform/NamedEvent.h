#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Windows CE events with event data: auto-reset, initially not signalled, found by name across
// the process (an unnamed event is private to its creator). One lock and one condition variable
// serve every event, so that a wait can watch several at once; the events are few and quiet.
namespace platform {

class NamedEvent
{
public:
    // The event of that name, made on first use; an empty name makes a private event.
    static std::shared_ptr<NamedEvent> create(const QString& name = QString());
    ~NamedEvent();
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    void set();
    void setData(uint32_t data);
    uint32_t data() const;

    // Waits until one of the events is signalled, resets it and returns its index; -1 when the
    // time passed first. A negative time waits without limit.
    static int waitAny(const std::vector<NamedEvent*>& events, int timeoutMs);

private:
    explicit NamedEvent(QString name);

    QString m_name;
    bool m_signalled = false; // guarded by the shared lock
    uint32_t m_data = 0;      // guarded by the shared lock
};

} // namespace platform
