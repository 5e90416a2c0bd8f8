// Stands in for the camera program of the photo page. PHOTO_STANDIN says what it does with the
// photo path it is given: "photo" copies PHOTO_SOURCE there and exits 1, "exit0" copies it and
// exits 0, "nothing" exits 1 without a file, "link" leaves a symbolic link to PHOTO_SOURCE there
// and exits 1.
#include <QCoreApplication>
#include <QFile>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString path = app.arguments().value(1);
    const QByteArray mode = qgetenv("PHOTO_STANDIN");
    const QString source = QString::fromLocal8Bit(qgetenv("PHOTO_SOURCE"));
    if (mode == "photo" || mode == "exit0") {
        if (!QFile::copy(source, path))
            return 3;
        return mode == "photo" ? 1 : 0;
    }
    if (mode == "link")
        return QFile::link(source, path) ? 1 : 3;
    return 1;
}
