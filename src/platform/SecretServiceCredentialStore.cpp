#include "SecretServiceCredentialStore.h"

#include <QCoreApplication>

// GLib's headers use "signals" as a name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace {

constexpr const char *kServiceAttribute = "service";
constexpr const char *kAccountAttribute = "account";

SecretSchema credentialSchema(SecretSchemaFlags flags)
{
    return {
        "hu.zarvek.AirRide.Credential",
        flags,
        {
            {kServiceAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {kAccountAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
}

// Entries are stored under the schema's name ("xdg:schema"), as before.
const SecretSchema *schema()
{
    static const SecretSchema kSchema = credentialSchema(SECRET_SCHEMA_NONE);
    return &kSchema;
}

// Entries are looked for by service and account only: a keyring loaded
// locked (not unlocked at login) matches nothing on the schema's name, and
// its locked entry would look absent.
const SecretSchema *lookupSchema()
{
    static const SecretSchema kSchema = credentialSchema(SECRET_SCHEMA_DONT_MATCH_NAME);
    return &kSchema;
}

// Consumes the error; true when there was one.
bool failed(GError *error)
{
    if (!error)
        return false;
    g_error_free(error);
    return true;
}

} // namespace

CredentialRead SecretServiceCredentialStore::read(const QString &service, const QString &account) const
{
    // A plain lookup answers "nothing" for a locked item whose unlock prompt
    // was dismissed; a search tells the locked item apart from a missing one.
    GError *error = nullptr;
    GList *items = secret_password_search_sync(lookupSchema(),
                                               static_cast<SecretSearchFlags>(SECRET_SEARCH_UNLOCK
                                                                              | SECRET_SEARCH_LOAD_SECRETS),
                                               nullptr, &error, kServiceAttribute, service.toUtf8().constData(),
                                               kAccountAttribute, account.toUtf8().constData(), nullptr);
    if (failed(error))
        return CredentialRead::failed();
    if (!items)
        return CredentialRead::absent();
    CredentialRead result = CredentialRead::failed();
    auto *first = static_cast<GObject *>(items->data);
    if (SECRET_IS_ITEM(first) && !secret_item_get_locked(SECRET_ITEM(first))) {
        SecretValue *value = secret_item_get_secret(SECRET_ITEM(first));
        if (!value)
            value = secret_retrievable_retrieve_secret_sync(SECRET_RETRIEVABLE(first), nullptr, &error);
        if (value) {
            if (const gchar *text = secret_value_get_text(value))
                result = CredentialRead::found(QString::fromUtf8(text));
            secret_value_unref(value);
        }
        failed(error);
    }
    g_list_free_full(items, g_object_unref);
    return result;
}

bool SecretServiceCredentialStore::write(const QString &service, const QString &account, const QString &secret)
{
    // The label is what keyring programs show to the user. It takes no part in lookups, so a
    // changed translation still finds the same entry.
    const QByteArray label = QCoreApplication::translate("SecretServiceCredentialStore",
                                                         "Zarvek Air Ride – vezérlő PIN-kódja (%1)")
                                 .arg(account)
                                 .toUtf8();
    GError *error = nullptr;
    // An item with the same attributes is updated, so writing twice leaves one entry with the
    // later secret.
    const gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                       secret.toUtf8().constData(), nullptr, &error, kServiceAttribute,
                                                       service.toUtf8().constData(), kAccountAttribute,
                                                       account.toUtf8().constData(), nullptr);
    // failed() has to run first, so that the error is freed whatever the call returned.
    return !failed(error) && stored;
}

bool SecretServiceCredentialStore::remove(const QString &service, const QString &account)
{
    GError *error = nullptr;
    const gboolean cleared = secret_password_clear_sync(lookupSchema(), nullptr, &error, kServiceAttribute,
                                                        service.toUtf8().constData(), kAccountAttribute,
                                                        account.toUtf8().constData(), nullptr);
    if (failed(error))
        return false;
    if (cleared)
        return true;
    // Nothing removed: there was nothing, or the entry is locked and stays.
    GList *left = secret_password_search_sync(lookupSchema(), SECRET_SEARCH_ALL, nullptr, &error, kServiceAttribute,
                                              service.toUtf8().constData(), kAccountAttribute,
                                              account.toUtf8().constData(), nullptr);
    if (failed(error))
        return false;
    const bool gone = !left;
    g_list_free_full(left, g_object_unref);
    return gone;
}

std::optional<QStringList> SecretServiceCredentialStore::accounts(const QString &service) const
{
    GError *error = nullptr;
    GList *items = secret_password_search_sync(lookupSchema(), SECRET_SEARCH_ALL, nullptr, &error, kServiceAttribute,
                                               service.toUtf8().constData(), nullptr);
    if (failed(error))
        return std::nullopt;
    QStringList result;
    for (GList *item = items; item; item = item->next) {
        // A locked keyring keeps its entries' accounts to itself: no answer.
        if (SECRET_IS_ITEM(item->data) && secret_item_get_locked(SECRET_ITEM(item->data))) {
            g_list_free_full(items, g_object_unref);
            return std::nullopt;
        }
        GHashTable *attributes = secret_retrievable_get_attributes(SECRET_RETRIEVABLE(item->data));
        const auto *account = static_cast<const char *>(g_hash_table_lookup(attributes, kAccountAttribute));
        if (account && !result.contains(QString::fromUtf8(account)))
            result.append(QString::fromUtf8(account));
        g_hash_table_unref(attributes);
    }
    g_list_free_full(items, g_object_unref);
    return result;
}
