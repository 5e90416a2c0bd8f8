#pragma once

#include "quillon_export.h"

#include <cstdint>
#include <vector>

class CAttrValue;

// The rows of a repeated attribute group: each row holds one value per member, and the group
// keeps the members' type ids in column order. Once a row is asked for, at least one stays.
class QUILLON_EXPORT CAttrGroup
{
public:
    using Row = std::vector<CAttrValue>;

    CAttrGroup();
    CAttrGroup(const CAttrGroup& other);
    CAttrGroup& operator=(const CAttrGroup& other);
    ~CAttrGroup();

    std::vector<int32_t>& getTypes() { return m_types; }
    void setTypes(const std::vector<int32_t>& types) { m_types = types; }

    // Adds an empty row first when there is none.
    int32_t getCount();
    // Row index, or row 0 when index is out of range; adds an empty row first when there is none.
    Row& getVals(int32_t index);
    // Inserts an empty row before index, or appends one when index is out of range.
    Row& addVal(int32_t index);
    // Appends a copy for -1, inserts it before index for 0..count; otherwise nothing.
    void addVal(const Row& row, int32_t index);
    // Removes row index (-1: the last) while more than one row remains.
    void delVal(int32_t index);

private:
    void ensureRow();

    std::vector<Row> m_rows;
    std::vector<int32_t> m_types;
};
