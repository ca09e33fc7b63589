#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// What a read of one secret found. A read that could not be done (no
/// store, a locked or stalled one) is not the same as an absent secret.
struct CredentialRead
{
    enum class Status { found, absent, failed };

    Status status = Status::failed;
    QString secret; // only when found

    static CredentialRead found(const QString &secret) { return {Status::found, secret}; }
    static CredentialRead absent() { return {Status::absent, {}}; }
    static CredentialRead failed() { return {Status::failed, {}}; }
    /// The secret when found, else none.
    std::optional<QString> value() const
    {
        return status == Status::found ? std::optional<QString>(secret) : std::nullopt;
    }
};

/// Small secrets by service and account, kept by the platform's secure
/// store. An implementation never falls back to keeping a secret in the
/// clear. Calls may block (a prompt, a store that does not answer): callers
/// on the GUI thread go through CredentialWorker. One caller at a time.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;
    virtual CredentialRead read(const QString &service, const QString &account) const = 0;
    virtual bool write(const QString &service, const QString &account, const QString &secret) = 0;
    /// True also when there was nothing to remove.
    virtual bool remove(const QString &service, const QString &account) = 0;
    /// The accounts that have a secret for \a service; none when the store does not answer.
    virtual std::optional<QStringList> accounts(const QString &service) const = 0;
};
