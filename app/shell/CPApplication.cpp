/*
 * Sets the application's style and manages the splash screen, whose image and window are made in
 * ShowSplash and freed in FinishSplash.
 */
#include "app/shell/CPApplication.h"

#include "app/shell/TouchStyle.h"
#include "framework/core/frameGlobal.h"

#include <QPixmap>
#include <QSplashScreen>

CPApplication::CPApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setStyle(new TouchStyle());
}

CPApplication::~CPApplication()
{
    // Frees a splash that is still up while the application object, which widgets need, exists.
    FinishSplash(nullptr);
}

void CPApplication::ShowSplash(const QSize& screen)
{
    m_splashImage = new QPixmap(QStringLiteral(":/images/main/sondrix/splash.png"));
    m_splash = new QSplashScreen(
        m_splashImage->isNull()
            ? QPixmap()
            : m_splashImage->scaled(screen, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    m_splash->setWindowTitle(QStringLiteral("R317Splash"));
    frameGlobal::ShowWin(m_splash, true, false);
    m_splash->show();
    m_splash->update();
}

void CPApplication::FinishSplash(QWidget* window)
{
    if (m_splash && window)
        m_splash->finish(window);
    // Resetting both pointers lets the destructor call this again without deleting twice.
    delete m_splashImage;
    m_splashImage = nullptr;
    delete m_splash;
    m_splash = nullptr;
}
