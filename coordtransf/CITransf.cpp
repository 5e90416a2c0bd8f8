#include "coordtransf/CITransf.h"

// Out of line so that the class's virtual table is emitted, and exported, here.
CITransf::CITransf() = default;
CITransf::CITransf(const CITransf&) = default;
CITransf& CITransf::operator=(const CITransf&) = default;
CITransf::~CITransf() = default;
