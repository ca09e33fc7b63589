#pragma once

#include "CredentialStore.h"

/// Credential store on the freedesktop Secret Service (libsecret, blocking
/// calls; a locked keyring asks to be unlocked, and a read of a locked
/// entry fails). Where no Secret Service answers, every operation fails:
/// secrets are then simply not kept, never written anywhere else.
class SecretServiceCredentialStore final : public CredentialStore
{
public:
    CredentialRead read(const QString &service, const QString &account) const override;
    bool write(const QString &service, const QString &account, const QString &secret) override;
    bool remove(const QString &service, const QString &account) override;
    std::optional<QStringList> accounts(const QString &service) const override;
};
