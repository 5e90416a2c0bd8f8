// Feeds arbitrary bytes to the readers of the binary track formats: the head record, the binary
// track file through a C stream, and the log point file check.
#include "tracks/Track.h"
#include "tracks/TrackRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TrackHeadRecord head;
    DecodeTrackHead(data, size, head);
    if (size >= kLogHeaderSize)
        IsLogFileConsistent(size, DecodeLogHeader(data), kMaxTrackPoints);

    std::vector<uint8_t> copy(data, data + size);
    if (copy.empty())
        copy.push_back(0);
    if (std::FILE* stream = fmemopen(copy.data(), size ? size : 1, "rb")) {
        CTrack track;
        track.Load(static_cast<void*>(stream));
        std::fclose(stream);
    }
    return 0;
}
