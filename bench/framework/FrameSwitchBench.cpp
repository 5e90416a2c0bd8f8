// Page switches of the real frame at 480 x 640 beside the plain widget work they stand on.
// FrameSwitch: two pre-created pages, each switch runs the hooks, shows, hides and repaints.
// PlainSwap: the same hide/show/repaint of two QWidgets in one window, no frame; the window's
// pending repaint is left for a later event pass.
// PlainSwapAndEventPass: PlainSwap plus the one event pass (user input excluded) that a switch
// runs between hiding and the final repaint, which flushes that pending repaint.

#include "framework/core/CPFormBase.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "platform/DevicePaths.h"
#include "platform/ScreenSize.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPageA = 201;
constexpr int kPageB = 202;

// A page with the kind of content a form page carries: a dozen labels and buttons.
void fillWithControls(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    for (int row = 0; row < 6; ++row) {
        grid->addWidget(new QLabel(QStringLiteral("Field %1").arg(row), page), row, 0);
        grid->addWidget(new QPushButton(QStringLiteral("Edit %1").arg(row), page), row, 1);
    }
}

class BenchPage : public CPFormBase
{
public:
    BenchPage(const QString& title, const QColor& fill) : m_title(title), m_fill(fill)
    {
        fillWithControls(this);
    }
    QString GetTitleName() override { return m_title; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_fill); }

private:
    QString m_title;
    QColor m_fill;
};

class PlainPage : public QWidget
{
public:
    PlainPage(QWidget* parent, const QColor& fill) : QWidget(parent), m_fill(fill)
    {
        fillWithControls(this);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_fill); }

private:
    QColor m_fill;
};

void FrameSwitch(benchmark::State& state)
{
    QTemporaryDir root;
    platform::setDeviceRoot(root.path());
    platform::setScreenOverride(QStringLiteral("480x640"));
    frameGlobal::SetResizeFromScreen(480, 640);
    auto* frame = new CPMainFrame();
    g_MainFrm = frame;
    CPPageMgr& pages = frame->getPageMgr();
    pages.RegisterPage(kPageA, [] { return new BenchPage(QStringLiteral("A"), Qt::darkCyan); });
    pages.RegisterPage(kPageB, [] { return new BenchPage(QStringLiteral("B"), Qt::darkYellow); });
    pages.GetPageFromType(kPageA);
    pages.GetPageFromType(kPageB);
    frame->show();
    frame->SwitchToView(kPageA, CPPageMgr::SlideRight, false);
    bool forward = true;
    for (auto _ : state) {
        const bool switched = forward ? frame->SwitchToView(kPageB, CPPageMgr::SlideRight, false)
                                      : frame->GoBack(false);
        if (!switched)
            state.SkipWithError("switch failed");
        forward = !forward;
    }
    delete frame;
    g_MainFrm = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::setScreenOverride(QString());
    platform::setDeviceRoot(QString());
}
BENCHMARK(FrameSwitch)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same two pages without the frame: show one, hide the other, repaint the shown one; with
// eventPass also the one event pass a switch runs, which flushes the window's pending repaint.
void SwapPlainPages(benchmark::State& state, bool eventPass)
{
    QWidget window;
    window.setFixedSize(480, 640);
    PlainPage a(&window, Qt::darkCyan);
    PlainPage b(&window, Qt::darkYellow);
    a.setGeometry(0, 40, 480, 600);
    b.setGeometry(0, 40, 480, 600);
    b.hide();
    window.show();
    PlainPage* shown = &a;
    PlainPage* hidden = &b;
    for (auto _ : state) {
        hidden->show();
        shown->hide();
        if (eventPass)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        hidden->repaint();
        std::swap(shown, hidden);
    }
}

void PlainSwap(benchmark::State& state)
{
    SwapPlainPages(state, false);
}
BENCHMARK(PlainSwap)->Unit(benchmark::kMicrosecond)->UseRealTime();

void PlainSwapAndEventPass(benchmark::State& state)
{
    SwapPlainPages(state, true);
}
BENCHMARK(PlainSwapAndEventPass)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
