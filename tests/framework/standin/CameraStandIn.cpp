// Stands in for the camera programs: records its arguments beside the photo path, then acts as
// CAMERA_STANDIN says: "photo" writes a JPEG and exits 1, "nothing" exits 1 without a file,
// "nostill" says on standard error that no still came and exits 2, "wait" runs until killed.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QThread>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const QString path = arguments.value(0);
    QFile record(path + QStringLiteral(".args"));
    if (record.open(QIODevice::WriteOnly))
        record.write(arguments.join(QLatin1Char('\n')).toUtf8());
    record.close();
    const QByteArray mode = qgetenv("CAMERA_STANDIN");
    if (mode == "photo") {
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        return image.save(path, "JPEG") ? 1 : 3;
    }
    if (mode == "nostill") {
        qCritical("camera: no still arrived from the camera; no photo at %s", qPrintable(path));
        return 2;
    }
    if (mode == "wait") {
        QFile pid(path + QStringLiteral(".pid"));
        if (pid.open(QIODevice::WriteOnly))
            pid.write(QByteArray::number(QCoreApplication::applicationPid()));
        pid.close();
        for (;;)
            QThread::msleep(50);
    }
    return 1;
}
