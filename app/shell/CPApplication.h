#pragma once

#include <QApplication>

class QPixmap;
class QSplashScreen;

// The application object. Holds the splash screen from PreInit until the home page shows.
class CPApplication : public QApplication
{
    Q_OBJECT

public:
    CPApplication(int& argc, char** argv);
    ~CPApplication() override;

    void ShowSplash(const QSize& screen);
    // Closes the splash once the window is shown and frees it.
    void FinishSplash(QWidget* window);
    QSplashScreen* splash() const { return m_splash; }

private:
    QPixmap* m_splashImage = nullptr;
    QSplashScreen* m_splash = nullptr;
};
