/*
 * Time comes from the injected source when one is set, otherwise from the milliseconds since
 * construction.
 */
#include "framework/widgets/FlickClock.h"

#include <utility>

FlickClock::FlickClock()
{
    m_elapsed.start();
}

void FlickClock::setSource(Source source)
{
    m_source = std::move(source);
}

qint64 FlickClock::now() const
{
    return m_source ? m_source() : m_elapsed.elapsed();
}
