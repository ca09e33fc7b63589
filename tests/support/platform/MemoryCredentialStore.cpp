/*
 * Holds secrets in a map keyed by service and account, and fails or delays calls as the fault
 * switches say. read(), write(), remove() and accounts() first pass through enter(), which counts
 * them, waits out a stall and hands back the lock they then work under. The switches, counters and
 * peek() take the mutex directly, so a test can use them while calls are stalled.
 */
#include "MemoryCredentialStore.h"

std::unique_lock<std::mutex> MemoryCredentialStore::enter() const
{
    std::unique_lock lock(m_mutex);
    ++m_calls;
    ++m_stalledCalls;
    // Waiting gives up the mutex, so another thread can still end the stall. The count raised
    // above is lowered before the lock is released again, so others see only calls that wait.
    m_released.wait(lock, [this] { return !m_stalled; });
    --m_stalledCalls;
    return lock;
}

CredentialRead MemoryCredentialStore::read(const QString &service, const QString &account) const
{
    const auto lock = enter();
    // Checked after the wait, so a switch changed during a stall applies to the calls it held.
    if (!m_answering || m_failReads || m_locked)
        return CredentialRead::failed();
    const auto it = m_secrets.constFind({service, account});
    return it == m_secrets.constEnd() ? CredentialRead::absent() : CredentialRead::found(*it);
}

bool MemoryCredentialStore::write(const QString &service, const QString &account, const QString &secret)
{
    const auto lock = enter();
    if (!m_answering || m_locked)
        return false;
    m_secrets.insert({service, account}, secret);
    return true;
}

bool MemoryCredentialStore::remove(const QString &service, const QString &account)
{
    const auto lock = enter();
    if (!m_answering || m_locked)
        return false;
    // Removing an absent entry also counts as success.
    m_secrets.remove({service, account});
    return true;
}

std::optional<QStringList> MemoryCredentialStore::accounts(const QString &service) const
{
    const auto lock = enter();
    if (!m_answering)
        return std::nullopt;
    QStringList result;
    // With a locked store holding an entry only for "a", the list for "a" fails while the one for
    // "b" is empty.
    for (auto it = m_secrets.constBegin(); it != m_secrets.constEnd(); ++it) {
        // As the Secret Service: a locked entry keeps its account to itself.
        if (it.key().first == service && m_locked)
            return std::nullopt;
        if (it.key().first == service)
            result.append(it.key().second);
    }
    return result;
}

void MemoryCredentialStore::setAnswering(bool answering)
{
    const std::lock_guard lock(m_mutex);
    m_answering = answering;
}

bool MemoryCredentialStore::isAnswering() const
{
    const std::lock_guard lock(m_mutex);
    return m_answering;
}

void MemoryCredentialStore::setFailReads(bool fail)
{
    const std::lock_guard lock(m_mutex);
    m_failReads = fail;
}

void MemoryCredentialStore::setLocked(bool locked)
{
    const std::lock_guard lock(m_mutex);
    m_locked = locked;
}

void MemoryCredentialStore::setStalled(bool stalled)
{
    {
        const std::lock_guard lock(m_mutex);
        m_stalled = stalled;
    }
    m_released.notify_all();
}

bool MemoryCredentialStore::isStalled() const
{
    const std::lock_guard lock(m_mutex);
    return m_stalled;
}

int MemoryCredentialStore::stalledCalls() const
{
    const std::lock_guard lock(m_mutex);
    return m_stalledCalls;
}

int MemoryCredentialStore::callCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_calls;
}

std::optional<QString> MemoryCredentialStore::peek(const QString &service, const QString &account) const
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_secrets.constFind({service, account});
    return it == m_secrets.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

int MemoryCredentialStore::size() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_secrets.size());
}

void MemoryCredentialStore::reset()
{
    {
        const std::lock_guard lock(m_mutex);
        m_secrets.clear();
        m_answering = true;
        m_failReads = m_locked = m_stalled = false;
        // m_stalledCalls stays as it is: calls still waiting lower it themselves once released,
        // and zeroing it here would take it below zero.
        m_calls = 0;
    }
    m_released.notify_all();
}
