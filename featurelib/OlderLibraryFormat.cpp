/*
 * Lays out and reads the body of the older library format in memory, leaving styles and attribute
 * records to librarycodec. Writing first checks that the groups can be stored, then shortens
 * default texts and emits each feature in list order. Reading collects features in a private list
 * and hands them over only after the last one has parsed.
 */
#include "featurelib/OlderLibraryFormat.h"

#include "featurelib/AttributeText.h"
#include "featurelib/ByteCursor.h"
#include "featurelib/Kinds.h"
#include "featurelib/LibraryCodec.h"

#include <cstring>
#include <memory>

namespace olderformat {

const char LibraryMagic[] = "Dravonelk FeatureLib H1.0";
const char DataMagicWritten[] = "Dravonelk GisData H2.0";
const char DataMagicRead[] = "Dravonelk GisData H1.0";

namespace {

using librarycodec::Format;

// Length of the longest prefix of at most limit bytes that does not split a double-byte (or
// four-byte GB18030) character.
size_t characterBoundary(const std::string& text, size_t limit)
{
    size_t at = 0;
    // For bytes 41 C4 E3 C4 E3 and limit 4, the steps end at 1 and 3; the next would end at 5, so
    // the result is 3. A second byte of 0x30 to 0x39 marks a four-byte character.
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        size_t step = 1;
        if (lead >= 0x81 && at + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[at + 1]);
            step = (next >= 0x30 && next <= 0x39) ? 4 : 2;
        }
        if (at + step > limit)
            break;
        at += step;
    }
    return at;
}

void cutDefaultTexts(const AttributeList& list)
{
    // Groups are not descended into: writeBody has already refused lists whose groups hold
    // members.
    for (AttributeItem* item : list) {
        if (item->GetAttributeType() != attrkind::Text)
            continue;
        auto* text = static_cast<AttributeText*>(item->GetAttributeData());
        // A negative maximum means no cut, and must be ruled out before the cast to size_t makes
        // it huge.
        if (text->m_maxLength >= 0 &&
            text->m_defaultText.size() > static_cast<size_t>(text->m_maxLength))
            text->m_defaultText.resize(
                characterBoundary(text->m_defaultText, static_cast<size_t>(text->m_maxLength)));
    }
}

} // namespace

std::vector<uint8_t> magicField(const char* text)
{
    // The field starts as zeros, so the 25 characters of LibraryMagic are followed by 7 zero
    // bytes.
    std::vector<uint8_t> field(MagicSize, 0);
    std::memcpy(field.data(), text, std::min(std::strlen(text), MagicSize));
    return field;
}

bool writeBody(std::vector<uint8_t>& out, const std::string& name, const uint8_t* uuid,
               const FeatureItemList& list)
{
    if (!librarycodec::groupsFit(list, Format::Older))
        return false;
    bytes::Writer writer(out);
    uint8_t zeroUuid[16] = {};
    writer.raw(uuid ? uuid : zeroUuid, 16);
    writer.string(name);
    writer.u32(static_cast<uint32_t>(list.size()));
    for (FeatureItem* item : list) {
        // Must come before the attributes are written, so that the stored texts are the shortened
        // ones.
        cutDefaultTexts(item->GetAttributeList());
        writer.u32(item->GetFeatureType());
        writer.string(item->GetTitle());
        librarycodec::writeStyle(writer, *item, Format::Older);
        librarycodec::writeAttributeList(writer, item->GetAttributeList(), Format::Older);
    }
    return true;
}

bool readBody(const uint8_t* data, uint64_t size, std::string& name, uint8_t* uuid,
              FeatureItemList& list)
{
    bytes::Reader in(data, size);
    uint8_t readUuid[16];
    std::string readName;
    uint32_t count = 0;
    if (!in.raw(readUuid, sizeof readUuid) || !in.string(readName) || !in.u32(count))
        return false;
    FeatureItemList read;
    // Nothing is reserved from count, so an inflated value just runs into the end of the data and
    // fails.
    for (uint32_t i = 0; i < count; ++i) {
        auto item = std::make_unique<FeatureItem>();
        uint32_t kind = 0;
        std::string title;
        if (!in.u32(kind) || !in.string(title)) {
            // The list holds raw pointers, so features already read are freed here; the current
            // one belongs to its unique_ptr.
            DeleteFeatureList(read);
            return false;
        }
        item->SetFeatureType(kind);
        item->SetTitle(title);
        const bool ok =
            librarycodec::readStyle(in, *item, Format::Older) &&
            librarycodec::readAttributeList(in, item->GetAttributeList(), Format::Older);
        if (!ok) {
            DeleteFeatureList(read);
            return false;
        }
        read.push_back(item.release());
    }
    // From here nothing can fail to parse, so the caller's name, uuid and list change together.
    name = readName;
    if (uuid)
        std::memcpy(uuid, readUuid, sizeof readUuid);
    list.insert(list.end(), read.begin(), read.end());
    return true;
}

} // namespace olderformat
