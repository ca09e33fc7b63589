#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// Small secrets by service and account, kept by the platform's secure
/// store. An implementation never falls back to keeping a secret in the clear.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;
    /// The secret, or none when there is none or the store does not answer.
    virtual std::optional<QString> read(const QString &service, const QString &account) const = 0;
    virtual bool write(const QString &service, const QString &account, const QString &secret) = 0;
    /// True also when there was nothing to remove.
    virtual bool remove(const QString &service, const QString &account) = 0;
    /// The accounts that have a secret for \a service; none when the store does not answer.
    virtual std::optional<QStringList> accounts(const QString &service) const = 0;
};
