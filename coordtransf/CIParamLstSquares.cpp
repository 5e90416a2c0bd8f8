#include "coordtransf/CIParamLstSquares.h"

// Out of line so that the class's virtual table is emitted, and exported, here.
CIParamLstSquares::CIParamLstSquares() = default;
CIParamLstSquares::CIParamLstSquares(const CIParamLstSquares&) = default;
CIParamLstSquares& CIParamLstSquares::operator=(const CIParamLstSquares&) = default;
CIParamLstSquares::~CIParamLstSquares() = default;
