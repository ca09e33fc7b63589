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
    /// Blocks for at most about kAnswerWaitMs.
    Claim claim(const QByteArray &activationToken = {});

    /// The process holding the lock, when claim() did not return owner (0: unknown).
    qint64 ownerPid() const { return m_ownerPid; }
    QString lockPath() const { return m_lockPath; }
    QString socketPath() const { return m_socketPath; }

    /// The user's runtime folder (XDG_RUNTIME_DIR).
    static QString runtimeFolder();

    static constexpr int kAnswerWaitMs = 3000;

private:
    bool listen();
    Claim handOver(const QByteArray &activationToken);
    void serve();

    QString m_lockPath;
    QString m_socketPath;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    qint64 m_ownerPid = 0;
};
