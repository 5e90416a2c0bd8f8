#pragma once

#include "kelvane_export.h"

#include <QByteArray>

#include <cstdint>

// One icon of the index: its id, a name (empty from the index) and its record's offset in the
// data file (0: no bitmap).
class KELVANE_EXPORT CImg
{
public:
    CImg() = default;
    CImg(uint16_t id, const QByteArray& name, uint32_t offset)
        : m_id(id), m_name(name), m_offset(offset)
    {}

    uint16_t m_id = 0;
    QByteArray m_name;
    uint32_t m_offset = 0;
};
