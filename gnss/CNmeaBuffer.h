#pragma once

#include "curvale_export.h"

#include <cstdint>

// The reader's receive buffer: a linear run of bytes over storage the reader owns. Frames are cut
// from the front; when no further frame can be cut the unread bytes move to the beginning, so
// between runs of cuts they always start there. A sentence runs from a "$" through the
// following LF (CR LF, or a bare LF as in logs copied by other tools); a "$BIN" frame through the
// following CR LF, so a payload byte 0x0A never cuts it.
class CURVALE_EXPORT CNmeaBuffer
{
public:
    CNmeaBuffer() = default;
    virtual ~CNmeaBuffer() = default;
    CNmeaBuffer(const CNmeaBuffer&) = delete;
    CNmeaBuffer& operator=(const CNmeaBuffer&) = delete;

    void SetBuffer(char* storage, int32_t capacity);
    // First free byte and the free size; false when there is no storage or no room.
    bool GetWritePos(char*& pos, int32_t& freeSize) const;
    void AddDataLen(int32_t count);
    // Cuts the next complete frame. Its text is copied when shorter than textSize; a longer frame
    // is removed all the same and reported with its length and an empty text.
    bool GetFrame(char* text, int32_t textSize, int32_t& len, int32_t& type);
    // Makes room when the storage is full without a complete frame: keeps the bytes from the last
    // "$" on when that is not at the start, otherwise drops everything. Returns the bytes dropped.
    int32_t DropStale();
    int32_t GetUsed() const { return m_nUsed - m_nCut; }

    static const char* FindStr(const char* bytes, const char* pattern, int32_t length);
    static bool GetFrameType(const char* text, int32_t length, int32_t& type);

private:
    void Compact();

    int32_t m_nUsed = 0;
    int32_t m_nCut = 0; // bytes at the front already cut, moved away by Compact
    int32_t m_nCapacity = 0;
    char* m_pStorage = nullptr;
};
