#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT reach the event loop through a self-pipe: the handler only writes a byte,
// and quitRequested() is emitted on the GUI thread. One instance per process.
class QuitSignals : public QObject
{
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    // A termination signal arrived.
    void quitRequested(int signalNumber);

private:
    void OnReadable();

    QSocketNotifier* m_notifier = nullptr;
};
