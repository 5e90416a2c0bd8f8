#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running program per program path and user: a lock file and a local socket in the user's
// runtime folder (mode 0700), both named from the lower-cased program path. A second start asks
// the first to raise its window and ends; a lock left by a crashed run is taken over. A start
// while the first is shutting down (no longer answering) waits for it to end and then runs.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString& programPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the one instance (or no guard could be set up); false when
    // another instance runs and has been asked to raise itself, or (said on standard error)
    // neither answered nor ended in time. Needs no application object, so a second start ends
    // before it loads anything.
    bool claim();
    // Starts answering later starts (needs the application object).
    void listen();
    // Stops answering, when shutting down begins: a later start then waits for the lock instead
    // of asking a program that will never raise.
    void stopListening();
    QString lockPath() const { return m_base + QStringLiteral(".lock"); }
    QString socketPath() const { return m_base + QStringLiteral(".sock"); }

    // The user's runtime folder for the guard, made with mode 0700; empty when none is safe.
    static QString runtimeFolder();

signals:
    // Another start of the program asked this one to come forward.
    void raiseRequested();

private:
    // True when a running instance took the request.
    bool askToRaise() const;
    // Asks the holder of the lock to raise, or waits for it to end; true when this start ends.
    bool waitForHandOver();
    void OnConnection();

    QString m_base;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
