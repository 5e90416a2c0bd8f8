/*
 * Anchors the abstract stream's virtual destructor outside the header.
 */
#include "featurelib/FileBaseIO.h"

CFileBaseIO::~CFileBaseIO() = default;
