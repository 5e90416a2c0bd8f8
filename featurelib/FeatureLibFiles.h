#pragma once

#include "featurelib/FeatureItem.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Library and data files chosen by the last four characters of their path, in lower case:
// ".kzx" (data file), ".kzw" (version 3, or the older H1.0 library) and "kzw2" (XML).
// Paths are 8-bit file-system text.

// Writes through a temporary file renamed over the path, so a failure leaves any old file as it
// was; an unknown ending, or a library the format cannot hold, touches nothing. mode 1 writes the
// older library for ".kzw"; any other mode writes version 3 there. False on any failure.
QUILLON_EXPORT bool SaveFeatureToFile(const char* path, const std::string& name,
                                      const uint8_t* uuid, const FeatureItemList& list, int mode,
                                      void*, void*);
// Writes the older body after the magic the caller wrote. False when a group cannot be stored
// or a write fails.
QUILLON_EXPORT bool SaveFeatureToFile(FILE* stream, const char* path, const std::string& name,
                                      const uint8_t* uuid, const FeatureItemList& list, void*,
                                      void*, void*);

// Appends the file's feature types to list. ".kzx" accepts the H1.0 and the H2.0 magic. False,
// with list, name and uuid untouched, when the file cannot be opened, has another ending or
// magic, or is damaged anywhere.
QUILLON_EXPORT bool LoadFeatureFromFile(const char* path, std::string& name, uint8_t* uuid,
                                        FeatureItemList& list, void*, void*);
// Reads the older body that follows the magic the caller read.
QUILLON_EXPORT bool LoadFeatureFromFile(FILE* stream, std::string& name, uint8_t* uuid,
                                        FeatureItemList& list, void*, void*);

// Version 3 at the stream's current position.
QUILLON_EXPORT bool SaveFeatureToFileV3(FILE* stream, const char* path, const std::string& name,
                                        const uint8_t* uuid, const FeatureItemList& list);
QUILLON_EXPORT bool LoadFeatureFromFileV3(FILE* stream, std::string& name, uint8_t* uuid,
                                          FeatureItemList& list);
// Whether the stream, from its start, holds a readable version-3 library; its position stays.
QUILLON_EXPORT bool IsFeatureLibV3(FILE* stream);
QUILLON_EXPORT bool IsSupportFeatureVersion(int version);
