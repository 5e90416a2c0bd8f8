// Feeds arbitrary bytes to the GPX track reader in all three of its forms.
#include "tracks/GPXTransmit.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (auto part : {CGPXTransmit::ReadPart::WholeTrack, CGPXTransmit::ReadPart::HeadOnly,
                      CGPXTransmit::ReadPart::FirstSegment}) {
        TckPtList points;
        TckInfo info;
        info.pPtList = &points;
        CGPXTransmit transmit;
        transmit.ReadTrkData(bytes, &info, part);
    }
    return 0;
}
