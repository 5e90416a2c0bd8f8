#pragma once

#include "featurelib/FeatureItem.h"

#include <cstdint>
#include <cstdio>
#include <string>

class TiXmlElement;

// The XML feature library (".kzw2"): <lib name id corp="Tervalink" version="2.0"> holding
// <feature> elements with their style attributes and <attribute> elements. Texts are written as
// the model holds them (code-page bytes) under a UTF-8 declaration; the file is converted to
// UTF-8 as a whole afterwards, and the reader converts each text back. Texts are escaped, numbers
// are written in the C locale so that they read back exactly, and groups are written as
// attributes of type "group" with a repeat flag and their members nested.
class QUILLON_EXPORT CFeatureLibXML
{
public:
    // False only for a null stream or a failed write.
    static bool SaveFeatureToFileXML(FILE* stream, const std::string& name, const uint8_t* uuid,
                                     const FeatureItemList& list);
    // The document SaveFeatureToFileXML writes.
    static std::string FormatLibrary(const std::string& name, const uint8_t* uuid,
                                     const FeatureItemList& list);
    // Replaces the list's feature types by the file's; false (list and name untouched) when the
    // file cannot be read or parsed or is not a version-2.0 library.
    static bool LoadFeatureFromXML(const char* path, std::string& name, uint8_t* uuid,
                                   FeatureItemList& list);
    // The same from the bytes of a file.
    static bool LoadFeatureFromXMLText(const std::string& text, std::string& name, uint8_t* uuid,
                                       FeatureItemList& list);

private:
    static void SaveFeatureDataToXML(std::string& out, const FeatureItem& item);
    static void SaveAttributeList(std::string& out, const AttributeList& list);
    static void ReadFeature(const TiXmlElement& element, FeatureItem& item);
    static void ReadAttributeList(const TiXmlElement& parent, AttributeList& list, int depth);
};

QUILLON_EXPORT bool SaveFeatureToFileXML(FILE* stream, const std::string& name, const uint8_t* uuid,
                                         const FeatureItemList& list);
QUILLON_EXPORT bool LoadFeatureFromXML(const char* path, std::string& name, uint8_t* uuid,
                                       FeatureItemList& list);
