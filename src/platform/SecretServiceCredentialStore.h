#pragma once

#include "CredentialStore.h"

/// Credential store on the freedesktop Secret Service (libsecret, blocking
/// calls). Where no Secret Service answers, every operation fails: secrets
/// are then simply not kept, never written anywhere else.
class SecretServiceCredentialStore final : public CredentialStore
{
public:
    std::optional<QString> read(const QString &service, const QString &account) const override;
    bool write(const QString &service, const QString &account, const QString &secret) override;
    bool remove(const QString &service, const QString &account) override;
    std::optional<QStringList> accounts(const QString &service) const override;
};
