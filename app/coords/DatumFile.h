#pragma once

#include "framework/core/CoordRecords.h"

#include <QString>

#include <vector>

// The datum file "Datum<N>.xml": the seven parameters, and per control point its source, target
// and residual, in the layout of CAvrenta::ExportToFileXML.
namespace DatumFile {

// "Datum<N>.xml" of a slot 0 to 3 in the folder.
QString pathFor(const QString& folder, const QString& baseName);
// The document is made in memory, written beside the target and renamed on success: a failure
// leaves an existing file as it was.
bool write(const QString& path, const std::vector<ST_CTRLPT>& points, const ST_BURSA_PARA& params,
           const std::vector<ST_PT>& residuals);

} // namespace DatumFile
