/*
 * Hands the arguments after the program name to takeStillPhoto and exits with its result.
 */
#include "camera/still/StillPhoto.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    return still::takeStillPhoto(application.arguments().mid(1));
}
