// position_display IN OUT: converts WGS84 fixes ("lon lat height" per line) into the display
// coordinates of the current slot (BJ54, seven parameters, transverse Mercator 117 E) with the
// six-argument GetPosDsp, as the live texts do for every fix, and writes "x y h" per line; the
// whole-process side of bench_position_process. The slot lives in the main frame's document, so
// the program starts the application and a main frame over a temporary device root.

#include "framework/core/CFormatUnit.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "platform/DevicePaths.h"

#include <QApplication>
#include <QTemporaryDir>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

ST_COORSYSPARA benchSlot()
{
    ST_COORSYSPARA slot = defaultCoordSystem();
    slot.ellipsePara = g_EllipseBJ54;
    slot.coordType = CoordPlane;
    slot.elevationType = ElevationEllipsoid;
    slot.bursaPara = ST_BURSA_PARA{15.8, -154.4, -82.3, -0.5, 0.3, -0.8, 1.5};
    return slot;
}

// Three numbers separated by blanks, read without the locale.
bool parseFix(const char* begin, const char* end, double (&values)[3])
{
    for (double& value : values) {
        while (begin < end && (*begin == ' ' || *begin == '\t'))
            ++begin;
        const auto result = std::from_chars(begin, end, value);
        if (result.ec != std::errc())
            return false;
        begin = result.ptr;
    }
    return true;
}

void appendNumber(std::string& out, double value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    out.append(text, result.ptr);
}

// Line by line, so that memory does not grow with the file.
bool convertFile(const char* inPath, const char* outPath)
{
    std::ifstream in(inPath, std::ios::binary);
    std::ofstream out(outPath, std::ios::binary);
    if (!in || !out)
        return false;
    const CFormatUnit unit;
    std::string line;
    std::string converted;
    while (std::getline(in, line)) {
        double fix[3];
        if (!parseFix(line.data(), line.data() + line.size(), fix))
            continue;
        double first = 0, second = 0, h = 0;
        unit.GetPosDsp(fix[1], fix[0], fix[2], first, second, h);
        converted.clear();
        appendNumber(converted, first);
        converted += ' ';
        appendNumber(converted, second);
        converted += ' ';
        appendNumber(converted, h);
        converted += '\n';
        out.write(converted.data(), static_cast<std::streamsize>(converted.size()));
    }
    return in.eof() && out.good();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: position_display IN OUT\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    platform::setDeviceRoot(root.path());
    bool converted = false;
    {
        CPMainFrame frame;
        g_MainFrm = &frame;
        CSetCoord* coord = frame.GetDoc()->GetSettings().GetCoordParam();
        coord->ModifyCoordPorject(1, benchSlot());
        coord->SetDatumNo(1);
        converted = convertFile(argv[1], argv[2]);
        g_MainFrm = nullptr;
    }
    platform::setDeviceRoot(QString());
    return converted ? 0 : 1;
}
