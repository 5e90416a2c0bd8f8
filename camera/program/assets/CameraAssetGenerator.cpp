// Draws the camera program's button images, writes its shutter sound and the resource list that
// rcc packs with the style sheets.
// Usage: CameraAssetGenerator <output folder> <style sheet folder> <shutter wav path>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

// Stretched by border-image over buttons of 78 x 37 at the 240 x 320 design.
constexpr int kButtonWidth = 78;
constexpr int kButtonHeight = 37;
constexpr int kSampleRate = 22050;
constexpr int kShutterMilliseconds = 90;

bool drawButton(const QString& path, const QColor& top, const QColor& bottom)
{
    QImage image(kButtonWidth, kButtonHeight, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, kButtonHeight);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    return image.save(path, "PNG");
}

// A short decaying noise burst: the click of a shutter. 16-bit mono PCM.
// RIFF layout: "RIFF" size "WAVE", "fmt " 16 (format 1, channels, rate, byte rate, block align,
// bits), "data" size samples.
bool writeShutter(const QString& path)
{
    const int samples = kSampleRate * kShutterMilliseconds / 1000;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataBytes = static_cast<quint32>(samples) * 2;
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(kSampleRate)
        << quint32(kSampleRate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    QRandomGenerator noise(7);
    for (int i = 0; i < samples; ++i) {
        const double envelope = std::exp(-6.0 * i / samples);
        const double value = (noise.generateDouble() * 2.0 - 1.0) * envelope * 20000.0;
        out << static_cast<qint16>(value);
    }
    return out.status() == QDataStream::Ok;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <output folder> <style sheet folder> <shutter wav>\n",
                     argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QDir sheets(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out.path());
    if (!drawButton(out.filePath(QStringLiteral("button_back.png")), QColor(250, 250, 250),
                    QColor(200, 200, 200)) ||
        !drawButton(out.filePath(QStringLiteral("button_back_active.png")), QColor(150, 190, 230),
                    QColor(90, 140, 200)) ||
        !writeShutter(QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "cannot write the camera assets\n");
        return 1;
    }
    QFile qrc(out.filePath(QStringLiteral("camera_assets.qrc")));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QTextStream list(&qrc);
    list << "<RCC>\n<qresource prefix=\"/camera\">\n";
    for (const char* name : {"button_back.png", "button_back_active.png"})
        list << "<file alias=\"" << name << "\">" << out.filePath(QLatin1String(name))
             << "</file>\n";
    for (const char* name : {"PhotoTake.qss", "PopupMenu.qss"})
        list << "<file alias=\"" << name << "\">" << sheets.filePath(QLatin1String(name))
             << "</file>\n";
    list << "</qresource>\n</RCC>\n";
    return 0;
}
