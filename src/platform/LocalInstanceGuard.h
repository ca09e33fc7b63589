#pragma once

#include "InstanceGuard.h"

#include <QLockFile>
#include <QString>

#include <memory>

class QLocalServer;

/// One app per store: a lock file and a local socket in the user's runtime
/// folder, both named after the store. The process holding the lock listens
/// on the socket; a later one connects, sends its activation token and ends.
class LocalInstanceGuard final : public InstanceGuard
{
    Q_OBJECT

public:
    enum class Claim {
        owner,       ///< this process runs the app; later launches reach it
        handedOver,  ///< another process runs it and was asked to come to the front
        unreachable, ///< another process holds the lock but did not answer
    };

    /// \a folder holds the lock and the socket; \a storePath (the settings
    /// file) names them, so apps on different stores do not meet.
    LocalInstanceGuard(const QString &folder, const QString &storePath, QObject *parent = nullptr);
    ~LocalInstanceGuard() override;

    /// Takes the lock, or hands \a activationToken to the process holding it.
    /// An owner that does not answer may be closing: its lock is waited for,
    /// and taken once it goes. Blocks for at most about kAnswerWaitMs +
    /// kClosingOwnerWaitMs.
    Claim claim(const QByteArray &activationToken = {});

    /// The process holding the lock, when claim() did not return owner (0: unknown).
    qint64 ownerPid() const { return m_ownerPid; }
    QString lockPath() const { return m_lockPath; }
    QString socketPath() const { return m_socketPath; }

    /// The user's runtime folder (XDG_RUNTIME_DIR).
    static QString runtimeFolder();

    static constexpr int kAnswerWaitMs = 3000;
    /// Longer than the app's own teardown (the keyring worker waits 2 s at most).
    static constexpr int kClosingOwnerWaitMs = 5000;

private:
    bool listen();
    /// Owner once the lock is taken (listening for later launches).
    Claim becomeOwner();
    Claim handOver(const QByteArray &activationToken);
    void serve();
    /// The app is closing: later launches are no longer answered here, so
    /// they wait for the lock instead of for a reply that will not come.
    void stopServing();

    QString m_lockPath;
    QString m_socketPath;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    qint64 m_ownerPid = 0;
};
