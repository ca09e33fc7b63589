#pragma once

#include "CredentialStore.h"

#include <QLoggingCategory>
#include <QObject>

#include <chrono>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcKeyring)

/// Runs the calls of one CredentialStore on a thread of its own, one at a
/// time and in the order they were asked for, so a slow, locked or stalled
/// keyring never holds up the GUI thread. Results come back as signals on
/// the thread that made the worker, always later than the call. Failures
/// are logged under "airride.keyring" (the account, never the secret).
/// After a read fails, the reads already queued behind it fail at once.
class CredentialWorker : public QObject
{
    Q_OBJECT

public:
    /// How long the destructor waits for the calls still queued.
    static constexpr std::chrono::milliseconds kQuitWait{2000};

    /// \a store must outlive the worker's thread: it is used there until the
    /// destructor returns, and past it only if the quit wait ran out.
    CredentialWorker(CredentialStore &store, const QString &service, QObject *parent = nullptr);
    /// Waits up to kQuitWait for the queued calls; calls still waiting then
    /// are dropped (logged), and one still running is left to end alone.
    ~CredentialWorker() override;

    void read(const QString &account);
    void write(const QString &account, const QString &secret);
    void remove(const QString &account);
    /// Asks for the account list, to learn whether the store answers.
    void probe();

    /// Waits up to \a timeout for the calls queued so far, then delivers the
    /// results that arrived. True when nothing is left.
    bool waitForIdle(std::chrono::milliseconds timeout);

signals:
    void readFinished(const QString &account, const CredentialRead &result);
    void writeFinished(const QString &account, bool ok);
    void removeFinished(const QString &account, bool ok);
    void probeFinished(bool answering);

private:
    struct Shared;
    void enqueue(std::function<void(CredentialStore &)> call);

    QString m_service;
    std::shared_ptr<Shared> m_shared;
};
