/*
 * Keeps secrets in a map keyed by the pair of service and account. Each operation checks
 * m_answering first, so a silent store fails without touching its entries, and they are there
 * again once it answers.
 */
#include "MemoryCredentialStore.h"

std::optional<QString> MemoryCredentialStore::read(const QString &service, const QString &account) const
{
    if (!m_answering)
        return std::nullopt;
    const auto it = m_secrets.constFind({service, account});
    if (it == m_secrets.constEnd())
        return std::nullopt;
    return *it;
}

bool MemoryCredentialStore::write(const QString &service, const QString &account, const QString &secret)
{
    if (!m_answering)
        return false;
    // Replaces the secret already held for the same pair.
    m_secrets.insert({service, account}, secret);
    return true;
}

bool MemoryCredentialStore::remove(const QString &service, const QString &account)
{
    if (!m_answering)
        return false;
    // Removing an absent entry also counts as success.
    m_secrets.remove({service, account});
    return true;
}

std::optional<QStringList> MemoryCredentialStore::accounts(const QString &service) const
{
    if (!m_answering)
        return std::nullopt;
    QStringList result;
    for (auto it = m_secrets.constBegin(); it != m_secrets.constEnd(); ++it) {
        if (it.key().first == service)
            result.append(it.key().second);
    }
    return result;
}
