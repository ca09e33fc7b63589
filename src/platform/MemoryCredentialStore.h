#pragma once

#include "CredentialStore.h"

#include <QMap>
#include <QPair>

/// Credential store in memory, for tests. It can be switched to "not
/// answer", as a missing or locked secret service does.
class MemoryCredentialStore final : public CredentialStore
{
public:
    std::optional<QString> read(const QString &service, const QString &account) const override;
    bool write(const QString &service, const QString &account, const QString &secret) override;
    bool remove(const QString &service, const QString &account) override;
    std::optional<QStringList> accounts(const QString &service) const override;

    /// While false, reads find nothing, writes and removals fail and the
    /// account list is none.
    void setAnswering(bool answering) { m_answering = answering; }
    bool isAnswering() const { return m_answering; }
    /// Number of entries of every service.
    int size() const { return int(m_secrets.size()); }

private:
    QMap<QPair<QString, QString>, QString> m_secrets;
    bool m_answering = true;
};
