// Receiver bytes from outside: through the reader's buffer, checks and epoch handling, and every
// cut frame through every sentence parser whether or not its checksum holds.

#include "gnss/CGpsAnaThread.h"
#include "gnss/CNmeaBuffer.h"
#include "gnss/CNmeaParse.h"
#include "gnss/CPGpsInfo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Runs one frame through each parser regardless of the type it was cut as, so parsers also meet
// sentences meant for others. Results are ignored; info carries over from frame to frame within an
// input.
void parseEveryWay(const char* text, int32_t len, CPGpsInfo& info)
{
    CNmeaParse parse;
    int32_t key = 0;
    parse.GetTimeKey(text, len, key);
    parse.ParseGGA(text, len, info);
    parse.ParseGSA(text, len, info);
    parse.ParseGSV(text, len, info);
    parse.ParseGST(text, len, info);
    parse.ParseRMC(text, len, info);
    parse.ParseRRE(text, len, info);
    parse.ParseZDA(text, len, info);
    parse.ParseBIN(text, len, info);
    CGpsAnaThread::CheckSumOfBin(text, len);
    CGpsAnaThread::CheckXOR(text, len);
}

// Feeds the input in chunks no larger than the buffer's free space and takes out the frames after
// each chunk, so a frame split between two chunks is cut once its rest arrives.
void cutAndParse(const uint8_t* data, size_t size)
{
    std::vector<char> storage(CGpsAnaThread::kStorageSize);
    CNmeaBuffer buffer;
    buffer.SetBuffer(storage.data(), static_cast<int32_t>(storage.size()));
    CPGpsInfo info;
    char text[kNmeaFrameTextSize];
    while (size > 0) {
        char* at = nullptr;
        int32_t freeSize = 0;
        // Nothing is consumed on this path, so the loop moves on only once DropStale has made
        // room.
        if (!buffer.GetWritePos(at, freeSize)) {
            buffer.DropStale();
            continue;
        }
        const size_t chunk = std::min(size, static_cast<size_t>(freeSize));
        std::memcpy(at, data, chunk);
        buffer.AddDataLen(static_cast<int32_t>(chunk));
        data += chunk;
        size -= chunk;
        int32_t len = 0;
        int32_t type = 0;
        while (buffer.GetFrame(text, kNmeaFrameTextSize, len, type)) {
            // Keeps a length that reaches or exceeds the text array away from the parsers.
            if (len < kNmeaFrameTextSize)
                parseEveryWay(text, len, info);
        }
    }
    // Reached even when no frame was cut, including for empty input.
    PLANET_INFO planet;
    info.AddPlante(planet);
    info.IsValidGpsData();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CGpsAnaThread reader;
    reader.SetPacing({0, 0, 0});
    reader.FeedBytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    cutAndParse(data, size);
    return 0;
}
