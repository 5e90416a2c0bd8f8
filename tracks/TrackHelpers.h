#pragma once

#include "harnex_export.h"
#include "platform/SystemTime.h"
#include "tracks/TckPtList.h"

#include <QString>

#include <cstdint>
#include <string>

// Text, time, path and distance helpers of the track store. Narrow text is the device's 8-bit
// code page (GB2312 family); wide text is UTF-16 in char16_t.

// Text.
HARNEX_EXPORT int AnsicToUTF_8(const char* ansi, char* out, int outSize);
HARNEX_EXPORT int UTF_8ToAnsic(const char* utf8, char* out, int maxBytes);
HARNEX_EXPORT void AnsciToWchar(const char* ansi, char16_t* out, int maxChars);
HARNEX_EXPORT void WcharToChar(char* out, const char16_t* wide, int maxBytes);
HARNEX_EXPORT void ChangeStringToWString(std::u16string& out, const std::string& ansi);
HARNEX_EXPORT void UpString(std::string& text);
HARNEX_EXPORT void UpWString(std::u16string& text);

// Time: UTC seconds since 1970 in 32 bits.
HARNEX_EXPORT uint32_t ChangeSYSTIMEToTime_T(SYSTEMTIME time);
HARNEX_EXPORT void TimetToSystemTime(int32_t seconds, SYSTEMTIME* time);
HARNEX_EXPORT std::string GetLocalTimeStr();
HARNEX_EXPORT void DTSTR2SYS(const char* text, SYSTEMTIME& time);
// "now" of the injectable clock, as UTC seconds.
HARNEX_EXPORT int32_t CurrentUtcSeconds();
// "%d-%02d-%02dT%02d:%02d:%02dZ" of UTC seconds.
HARNEX_EXPORT std::string FormatGpxTime(int32_t seconds);

// Paths. Paths of the device are backslash paths ("\Program Files\app\Log.dat"); on Linux they
// live under the device root. A path that starts with '/' is already a native path.
HARNEX_EXPORT std::u16string GetInitGlobalPath();
HARNEX_EXPORT bool GetFileSuffixName(const std::u16string& path, std::u16string& suffix);
HARNEX_EXPORT bool CheckDirectoryExist(const std::u16string& path);
HARNEX_EXPORT bool CreateDir(const char* path);
HARNEX_EXPORT void FileAbsolutPath(char* out, const char* fileName, int outSize, bool card);
HARNEX_EXPORT QString HarnexNativePath(const QString& path);
HARNEX_EXPORT QString HarnexNativePath(const std::string& ansiPath);
// The last component of a path (after the last '\' or '/').
HARNEX_EXPORT std::string PathFileName(const std::string& path);
// The file name without its last ".suffix".
HARNEX_EXPORT std::string PathBaseName(const std::string& path);

// Distances on the sphere of one nautical mile per arc minute.
HARNEX_EXPORT void CalDistance(double lat1, double lon1, double lat2, double lon2,
                               double azimuthOffset, double* distance, double* azimuth);
HARNEX_EXPORT double AidCalLength(const TckPtList& points);
HARNEX_EXPORT double AidCalArea(const TckPtList& points);

// Longest beginning of text within maxBytes that splits no double-byte character; optionally
// with the characters that no file name may hold replaced by '_'.
HARNEX_EXPORT void GetString_1(const char* text, std::string& out, int maxBytes, bool replace);

// The nine characters no file name may hold, and the storage-card root.
HARNEX_EXPORT extern const char* const g_strInvalidNameChars;
HARNEX_EXPORT extern const char16_t* const g_strStorageCardRoot;
