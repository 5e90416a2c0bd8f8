#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running program per program path and user: a lock file and a local socket in the user's
// runtime folder (mode 0700), both named from the lower-cased program path. A second start asks
// the first to raise its window and ends; a lock left by a crashed run is taken over.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString& programPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the one instance (or no guard could be set up); false when
    // another instance runs and has been asked to raise itself. Needs no application object,
    // so a second start ends before it loads anything.
    bool claim();
    // Starts answering later starts (needs the application object).
    void listen();
    QString lockPath() const { return m_base + QStringLiteral(".lock"); }
    QString socketPath() const { return m_base + QStringLiteral(".sock"); }

    // The user's runtime folder for the guard, made with mode 0700; empty when none is safe.
    static QString runtimeFolder();

signals:
    // Another start of the program asked this one to come forward.
    void raiseRequested();

private:
    void askToRaise() const;
    void OnConnection();

    QString m_base;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
