/*
 * Builds a list of port names from two passes over the platform's listing, one for each kind of
 * port. The constructor sorts the result; a later EnumeratePorts call rebuilds it without sorting.
 */
#include "gnss/CPSerialPortEnum.h"

#include "platform/SerialPortList.h"

CPSerialPortEnum::CPSerialPortEnum()
{
    EnumeratePorts();
    // This is text order, so "COM10:" comes before "COM2:".
    m_lstPorts.sort(Qt::CaseSensitive);
}

CPSerialPortEnum::~CPSerialPortEnum()
{
    Clear();
}

unsigned CPSerialPortEnum::EnumeratePorts()
{
    m_lstPorts.clear();
    AddActivePorts();
    AddMsBtPorts();
    return GetCount();
}

unsigned CPSerialPortEnum::GetCount() const
{
    return static_cast<unsigned>(m_lstPorts.size());
}

QString CPSerialPortEnum::operator[](unsigned index) const
{
    // An index past the end gives an empty string.
    return index < GetCount() ? m_lstPorts.at(static_cast<qsizetype>(index)) : QString();
}

void CPSerialPortEnum::Clear()
{
    m_lstPorts.clear();
}

void CPSerialPortEnum::AddActivePorts()
{
    for (const platform::SerialPortName& port : platform::listSerialPorts()) {
        if (!port.bluetooth)
            m_lstPorts.append(port.portName);
    }
}

void CPSerialPortEnum::AddMsBtPorts()
{
    for (const platform::SerialPortName& port : platform::listSerialPorts()) {
        if (port.bluetooth)
            m_lstPorts.append(port.portName);
    }
}
