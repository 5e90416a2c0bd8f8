// Coordinate-system slots from "app.ini" files copied between devices: the bytes of a stored
// variant (user type header, then the slot's data stream) in a settings line, and the bytes as
// a whole settings file, each screened and then read by QSettings as the program reads them;
// the same bytes read as a bare slot and as a control-point record. Whatever the bytes, nothing
// asks for memory a count claims, and a slot that loads holds values in range and
// zero-terminated names.

#include "framework/core/CSetCoord.h"
#include "platform/StoredVariantScreen.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkSlot(const ST_COORSYSPARA& slot)
{
    check(strnlen(slot.name, sizeof slot.name) <= size_t(kCoordNameChars));
    check(strnlen(slot.ellipsePara.name, sizeof slot.ellipsePara.name) <=
          size_t(kEllipseNameChars));
    check(strnlen(slot.nationProj.name, sizeof slot.nationProj.name) <= size_t(kCoordNameChars));
    check(slot.coordType >= 0 && slot.coordType <= CoordPlane);
    check(slot.poiFormat >= 0 && slot.poiFormat <= PoiDegreeMinuteSecond);
    check(slot.baseNorth >= 0 && slot.baseNorth <= BaseNorthCorrected2);
    check(slot.ellipsePara.type >= 0 && slot.ellipsePara.type <= EllipUser);
    check(slot.nationProj.type >= 0 && slot.nationProj.type <= ProjUserUTM);
    check(slot.txHeight >= 0.0 && slot.txHeight <= 100.00000001);
}

// Damaged headers name any type, GUI types included, as in the program, which has its
// application object; Qt's complaints about unknown types are expected and dropped.
void quiet(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtFatalMsg)
        std::abort();
}

void startQt()
{
    static int argc = 1;
    static char name[] = "fuzz_coord_slot";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    static QGuiApplication app(argc, argv);
    static const CSetCoord registersTheTypes;
}

QDataStream& settingsStream(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_4_0); // the version QSettings streams variants with
    return stream;
}

QByteArray asSettingsLine(const QByteArray& variant)
{
    QByteArray line("[COORD]\nDATUM0=@Variant(");
    for (const char byte : variant)
        line += "\\x" + QByteArray::number(uchar(byte), 16);
    return line + ")\n";
}

// What survives the screen is read by QSettings; every file gets a name of its own, since
// QSettings keeps files it read in memory until their size or time changes.
void readScreened(const QByteArray& file)
{
    static QTemporaryDir dir;
    static int run = 0;
    const QString path = dir.filePath(QStringLiteral("app%1.ini").arg(++run));
    {
        QFile out(path);
        check(out.open(QIODevice::WriteOnly));
        out.write(platform::screenStoredVariants(file).contents);
    }
    const QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys()) {
        const QVariant value = settings.value(key);
        if (value.metaType() == QMetaType::fromType<ST_COORSYSPARA>())
            checkSlot(value.value<ST_COORSYSPARA>());
    }
    QFile::remove(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (startQt(), true);
    (void)started;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    readScreened(asSettingsLine(bytes));
    readScreened(bytes);

    QDataStream slotStream(bytes);
    ST_COORSYSPARA slot;
    settingsStream(slotStream) >> slot;
    checkSlot(slot);

    QDataStream configStream(bytes);
    CTRLPT_CONFIG config;
    settingsStream(configStream) >> config;
    check(strnlen(config.name, sizeof config.name) <= size_t(kCtrlPtNameChars));
    return 0;
}
