// Checks the ThreadSanitizer suppressions (tsan.supp), built only in a ThreadSanitizer build.
// A worker thread fills a result and hands it to the owning thread through a queued call, as the
// track loader does (result moved into the call, hand-over marked): that must stay quiet. With the
// argument "race" the queued slot also writes a value that the worker writes too, unordered: that
// race must still be reported.
#include "platform/ThreadHandOver.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Read at the end, so neither write can be dropped.
int g_unordered = 0;

struct Result
{
    std::vector<int> values;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool race = argc > 1 && std::strcmp(argv[1], "race") == 0;
    QObject owner;
    std::vector<int> adopted;
    std::thread worker([&] {
        auto result = std::make_shared<Result>();
        for (int i = 0; i < 1000; ++i)
            result->values.push_back(i);
        platform::handOverRelease(result.get());
        QMetaObject::invokeMethod(
            &owner,
            [&adopted, &app, result = std::move(result), race] {
                platform::handOverAcquire(result.get());
                adopted = std::move(result->values);
                if (race)
                    g_unordered = 1;
                QTimer::singleShot(200, &app, &QCoreApplication::quit);
            },
            Qt::QueuedConnection);
        if (race) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            g_unordered = 2;
        }
    });
    app.exec();
    worker.join();
    std::printf("adopted %zu values, last write %d\n", adopted.size(), g_unordered);
    return adopted.size() == 1000 ? 0 : 1;
}
