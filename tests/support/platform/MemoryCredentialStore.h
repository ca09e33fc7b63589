#pragma once

#include "platform/CredentialStore.h"

#include <QMap>
#include <QPair>

#include <condition_variable>
#include <mutex>

/// Credential store in memory, for tests, with the faults of a real one:
/// not answering at all (no secret service), failing reads, a locked store
/// and a stall. Safe to use from a worker thread while a test looks on.
class MemoryCredentialStore final : public CredentialStore
{
public:
    CredentialRead read(const QString &service, const QString &account) const override;
    bool write(const QString &service, const QString &account, const QString &secret) override;
    bool remove(const QString &service, const QString &account) override;
    std::optional<QStringList> accounts(const QString &service) const override;

    /// While false (no secret service), every call fails.
    void setAnswering(bool answering);
    bool isAnswering() const;
    /// While true, reads fail; the rest works.
    void setFailReads(bool fail);
    /// While true, as a locked keyring: reads, writes and removals fail, and
    /// so does the account list while the service has an entry.
    void setLocked(bool locked);
    /// While stalled, every call waits, until released.
    void setStalled(bool stalled);
    bool isStalled() const;
    /// Calls waiting in a stall now.
    int stalledCalls() const;
    /// Calls made so far (reads, writes, removals, account lists).
    int callCount() const;

    /// The secret as held, whatever the fault switches say.
    std::optional<QString> peek(const QString &service, const QString &account) const;
    /// Number of entries of every service.
    int size() const;
    /// Empties the store and switches every fault off.
    void reset();

private:
    // Waits out a stall; returns with the lock held.
    std::unique_lock<std::mutex> enter() const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_released;
    QMap<QPair<QString, QString>, QString> m_secrets;
    bool m_answering = true;
    bool m_failReads = false;
    bool m_locked = false;
    bool m_stalled = false;
    mutable int m_stalledCalls = 0;
    mutable int m_calls = 0;
};
