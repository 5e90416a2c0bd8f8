#pragma once

#include "common/PositionInfo.h"
#include "platform/JeMalloc.h"

#include <vector>

// A list of position records. Every record comes from PositionInfo::AllocPosInfo and belongs to
// the list's owner, who frees it with KZX2_Global::ClearPosLst.
using PosList = std::vector<PositionInfo*, je_allocator<PositionInfo*>>;
