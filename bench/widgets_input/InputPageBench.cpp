// The input page of the real frame at 480 x 640 beside plain widgets doing the same work.
// InputKeyClick: a QTest click on a key of the on-screen keyboard to the end of the page's
// repaint. PlainKeyClick: the same click on one of 42 plain buttons that inserts into a plain
// line edit, and the window's repaint.
// InputPageOpen: a tap's work on a field (input type, hand-over, ShowMyKeyboard with its hooks)
// to the end of the page's repaint. PlainPageOpen: showing a plain widget of 42 buttons and a
// line edit over a page, and its repaint.

#include "framework/core/CPFormBase.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPKeyBoard.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/KeyBoardTypes.h"
#include "framework/widgets/QKeyBoardBtn.h"
#include "platform/DevicePaths.h"
#include "platform/ScreenSize.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFieldPage = 201;
constexpr int kMaxTyped = 30;

// The real frame with a page holding one field, the input page created by start-up.
class FrameWithField
{
public:
    FrameWithField()
    {
        platform::setDeviceRoot(m_root.path());
        platform::setScreenOverride(QStringLiteral("480x640"));
        frameGlobal::SetResizeFromScreen(480, 640);
        frame = new CPMainFrame();
        g_MainFrm = frame;
        frame->getPageMgr().RegisterPage(kFieldPage, [] { return new CPFormBase(); });
        frame->PreInitViews();
        frame->show();
        frame->SwitchToView(kFieldPage, CPPageMgr::SlideRight, false);
        field = new CPMyLineEdit(frame->GetCurrentView());
        field->setGeometry(20, 80, 400, 50);
        g_KeyBoardType = KeyBoardCapitals;
    }
    ~FrameWithField()
    {
        delete frame;
        g_MainFrm = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setScreenOverride(QString());
        platform::setDeviceRoot(QString());
    }

    CPMainFrame* frame = nullptr;
    CPMyLineEdit* field = nullptr;

private:
    QTemporaryDir m_root;
};

// A plain stand-in: a line edit over a grid of 42 buttons that type their text.
class PlainKeys : public QWidget
{
public:
    explicit PlainKeys(QWidget* parent) : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        column->addWidget(edit);
        auto* grid = new QGridLayout();
        column->addLayout(grid);
        for (int i = 0; i < CPKeyBoard::kKeyCount; ++i) {
            auto* key = new QPushButton(QString(QChar(u'A' + i % 26)), this);
            key->setMinimumHeight(60);
            key->setFocusPolicy(Qt::NoFocus);
            QObject::connect(key, &QPushButton::clicked,
                             [this, key] { edit->insert(key->text()); });
            grid->addWidget(key, i / CPKeyBoard::kColumns, i % CPKeyBoard::kColumns);
            keys.push_back(key);
        }
    }
    QLineEdit* edit = nullptr;
    std::vector<QPushButton*> keys;
};

void InputKeyClick(benchmark::State& state)
{
    FrameWithField f;
    f.field->OnClicked();
    CPInputDialog* input = f.frame->GetMyKeyBoard();
    QKeyBoardBtn* key = input->KeyBoard()->Key(10);
    int typed = 0;
    for (auto _ : state) {
        QTest::mouseClick(key, Qt::LeftButton);
        input->repaint();
        if (++typed == kMaxTyped) {
            state.PauseTiming();
            input->LineEdit()->clear();
            typed = 0;
            state.ResumeTiming();
        }
    }
    if (input->LineEdit()->text().isEmpty() && typed > 0)
        state.SkipWithError("the key typed nothing");
}
BENCHMARK(InputKeyClick)->Unit(benchmark::kMicrosecond)->UseRealTime();

void PlainKeyClick(benchmark::State& state)
{
    QWidget window;
    window.setFixedSize(480, 640);
    PlainKeys keys(&window);
    keys.setGeometry(0, 40, 480, 600);
    window.show();
    int typed = 0;
    for (auto _ : state) {
        QTest::mouseClick(keys.keys[10], Qt::LeftButton);
        keys.repaint();
        if (++typed == kMaxTyped) {
            state.PauseTiming();
            keys.edit->clear();
            typed = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(PlainKeyClick)->Unit(benchmark::kMicrosecond)->UseRealTime();

void InputPageOpen(benchmark::State& state)
{
    FrameWithField f;
    CPInputDialog* input = f.frame->GetMyKeyBoard();
    for (auto _ : state) {
        f.field->OnClicked();
        input->repaint();
        state.PauseTiming();
        f.frame->HideMyKeyboard();
        state.ResumeTiming();
    }
}
BENCHMARK(InputPageOpen)->Unit(benchmark::kMicrosecond)->UseRealTime();

void PlainPageOpen(benchmark::State& state)
{
    QWidget window;
    window.setFixedSize(480, 640);
    QWidget page(&window);
    page.setGeometry(0, 40, 480, 600);
    PlainKeys keys(&window);
    keys.setGeometry(0, 40, 480, 600);
    keys.hide();
    window.show();
    for (auto _ : state) {
        keys.edit->setText(QStringLiteral("text"));
        page.hide();
        keys.show();
        keys.repaint();
        state.PauseTiming();
        keys.hide();
        page.show();
        state.ResumeTiming();
    }
}
BENCHMARK(PlainPageOpen)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
