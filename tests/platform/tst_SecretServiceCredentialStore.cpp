#include "model/DeviceStore.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/QtImageCodec.h"
#include "platform/SecretServiceCredentialStore.h"
#include "platform/TemporaryDocumentsDirectory.h"

#include "PrivateKeyringSession.h"
#include "StrictWarnings.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <chrono>
#include <future>
#include <memory>
#include <signal.h>
#include <thread>

// GLib's headers use "signals" as a name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

using namespace Qt::StringLiterals;

namespace {

const QString kSecretsName = u"org.freedesktop.secrets"_s;
const QString kSecretsPath = u"/org/freedesktop/secrets"_s;
const QString kServiceInterface = u"org.freedesktop.Secret.Service"_s;
// A stopped keyring answers nothing; the bus gives up on a call after 25 s.
constexpr int kKeyringTimeoutMs = 30000;

// A Secret Service secret: session, parameters, value, content type.
struct WireSecret
{
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

// The fields go out as the D-Bus structure (oayays). Their order and types are the wire format,
// and operator>> must read them in the same order.
QDBusArgument &operator<<(QDBusArgument &arg, const WireSecret &secret)
{
    arg.beginStructure();
    arg << secret.session << secret.parameters << secret.value << secret.contentType;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, WireSecret &secret)
{
    arg.beginStructure();
    arg >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    arg.endStructure();
    return arg;
}

// The private session's keyring daemon, driven from outside as a user or a
// hung daemon would: stopped and continued, locked and unlocked.
class KeyringDaemon
{
public:
    // The answer comes from the bus, not from the daemon, so it is also available while the daemon
    // is stopped. 0 means that no process owns the name.
    static uint pid()
    {
        const auto reply = QDBusConnection::sessionBus().interface()->servicePid(kSecretsName);
        return reply.isValid() ? reply.value() : 0;
    }
    // kill() with 0 would signal the caller's whole process group, and 1 is the init process, so
    // both are refused.
    static bool stop() { return pid() > 1 && ::kill(pid_t(pid()), SIGSTOP) == 0; }
    static bool resume(uint pid) { return pid > 1 && ::kill(pid_t(pid), SIGCONT) == 0; }

    static bool lock()
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kSecretsName, kSecretsPath, kServiceInterface, u"Lock"_s);
        call << QVariant::fromValue(
            QList<QDBusObjectPath>{QDBusObjectPath(u"/org/freedesktop/secrets/aliases/default"_s)});
        // A reply alone does not prove the lock, as the service may answer without having locked
        // the collection; the state is therefore read back.
        return QDBusConnection::sessionBus().call(call).type() == QDBusMessage::ReplyMessage && isLocked();
    }

    // Unlocks without a prompt, through the daemon's own interface, with the
    // test session's password.
    static bool unlock()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QDBusMessage open = QDBusMessage::createMethodCall(kSecretsName, kSecretsPath, kServiceInterface,
                                                           u"OpenSession"_s);
        open << u"plain"_s << QVariant::fromValue(QDBusVariant(QString()));
        const QDBusMessage opened = bus.call(open);
        if (opened.type() != QDBusMessage::ReplyMessage || opened.arguments().size() < 2)
            return false;
        const auto session = opened.arguments().at(1).value<QDBusObjectPath>();
        QDBusMessage unlock =
            QDBusMessage::createMethodCall(kSecretsName, kSecretsPath,
                                           u"org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"_s,
                                           u"UnlockWithMasterPassword"_s);
        unlock << QVariant::fromValue(QDBusObjectPath(u"/org/freedesktop/secrets/collection/login"_s))
               << QVariant::fromValue(WireSecret{session, {}, PrivateKeyringSession::password(), u"text/plain"_s});
        return bus.call(unlock).type() == QDBusMessage::ReplyMessage && !isLocked();
    }

    // Ends the daemon and lets the bus start a new one, which loads the
    // keyring from disk locked, as a desktop does that did not unlock it at login.
    static bool restartLocked()
    {
        const uint before = pid();
        QDBusServiceWatcher watcher(kSecretsName, QDBusConnection::sessionBus(),
                                    QDBusServiceWatcher::WatchForUnregistration);
        QSignalSpy gone(&watcher, &QDBusServiceWatcher::serviceUnregistered);
        if (before <= 1 || ::kill(pid_t(before), SIGTERM) != 0)
            return false;
        // The daemon ends on its own time: its name leaving the bus says when.
        if (gone.isEmpty() && !gone.wait(kKeyringTimeoutMs))
            return false;
        // This process then meets the new daemon as an app started now
        // would: libsecret's session with the old one is dropped.
        secret_service_disconnect();
        // The first call starts it again.
        return isLocked() && pid() != before;
    }

    // False also when the call fails, so it means "unlocked" only if the service answers. That is
    // why initTestCase() first checks that the service can be reached.
    static bool isLocked()
    {
        QDBusMessage get = QDBusMessage::createMethodCall(kSecretsName, u"/org/freedesktop/secrets/aliases/default"_s,
                                                          u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        get << u"org.freedesktop.Secret.Collection"_s << u"Locked"_s;
        const QDBusMessage reply = QDBusConnection::sessionBus().call(get);
        // Get wraps the property in a variant, which has to be opened before the bool can be read.
        return reply.type() == QDBusMessage::ReplyMessage
               && reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
    }
};

// Continues a stopped daemon however the test ends.
class ResumeOnExit
{
public:
    explicit ResumeOnExit(uint pid) : m_pid(pid) {}
    // SIGCONT does nothing to a process that is already running, so a test may resume the daemon
    // itself before this.
    ~ResumeOnExit() { KeyringDaemon::resume(m_pid); }

private:
    uint m_pid;
};

// Unlocks a locked keyring however the test ends.
class UnlockOnExit
{
public:
    // A test that has already unlocked the keyring leaves nothing to do here.
    ~UnlockOnExit()
    {
        if (KeyringDaemon::isLocked())
            KeyringDaemon::unlock();
    }
};

} // namespace

Q_DECLARE_METATYPE(WireSecret)

// Runs against a real Secret Service in a private D-Bus session of its own
// (it locks, stops and restarts that keyring). When none answers, the test
// fails: the store would then keep no PIN at all.
class tst_SecretServiceCredentialStore : public QObject
{
    Q_OBJECT

private:
    SecretServiceCredentialStore m_store;
    // A fresh service per run, so leftovers of an earlier run do not count.
    const QString m_service = u"airride.test."_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Must stay below m_service: members are initialised in the order of their declaration, and
    // this one is built from the other.
    const QString m_otherService = m_service + u".other"_s;

    // A read or write of a locked keyring asks for an unlock prompt; with
    // nobody to answer it the call would wait for ever. The private session
    // has no display, so the prompt fails at once: a call that still waits
    // ends the run instead of hanging it.
    template<typename Call>
    static auto onLockedKeyring(Call call)
    {
        using Result = decltype(call());
        auto result = std::make_shared<std::promise<Result>>();
        std::future<Result> answer = result->get_future();
        std::thread([result, call] { result->set_value(call()); }).detach();
        if (answer.wait_for(std::chrono::milliseconds(kKeyringTimeoutMs)) != std::future_status::ready)
            qFatal("a call on the locked keyring waited %d ms: an unlock prompt waits for someone", kKeyringTimeoutMs);
        return answer.get();
    }
    CredentialRead readLocked(const QString &account)
    {
        return onLockedKeyring([this, account] { return m_store.read(m_service, account); });
    }

    // Not among the slots, so QTest does not run it as a test. If the accounts cannot be listed,
    // nothing is removed.
    void clear()
    {
        for (const QString &service : {m_service, m_otherService}) {
            for (const QString &account : m_store.accounts(service).value_or(QStringList()))
                m_store.remove(service, account);
        }
    }

public:
    // Never the keyring of the session the test was started in.
    static void initMain() { PrivateKeyringSession::enter(); }

private slots:
    void initTestCase()
    {
        qDBusRegisterMetaType<WireSecret>();
        QVERIFY2(!PrivateKeyringSession::folder().isEmpty(), "not in a private keyring session");
        QVERIFY2(m_store.accounts(m_service).has_value(), "no Secret Service answers on the session bus");
        QVERIFY2(!KeyringDaemon::isLocked(), "the session's keyring is locked");
    }
    void init()
    {
        failOnAnyWarning();
        clear();
    }
    void cleanupTestCase()
    {
        clear();
        m_store.remove(DeviceStore::kStorageKey, u"6E400001-B5A3-F393-E0A9-E50E24DCCA9E"_s);
        m_store.remove(DeviceStore::kStorageKey, u"6E400001-B5A3-F393-E0A9-E50E24DCCA9F"_s);
    }

    void writeReadReplace_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::newRow("pin") << u"4962"_s;
        // The zeros survive only if the PIN is handled as text and not as a number.
        QTest::newRow("leading zeros") << u"0007"_s;
        QTest::newRow("non-ascii") << u"jelszó ÁÉ"_s;
    }
    void writeReadReplace()
    {
        QFETCH(QString, secret);
        const QString account = u"6E400001-B5A3-F393-E0A9-E50E24DCCA9E"_s;
        QCOMPARE(m_store.read(m_service, account).status, CredentialRead::Status::absent);
        QVERIFY(m_store.write(m_service, account, u"1111"_s));
        // The second write has to replace the first. The account list below, with a single entry,
        // shows that no duplicate was added.
        QVERIFY(m_store.write(m_service, account, secret));
        QCOMPARE(m_store.read(m_service, account).status, CredentialRead::Status::found);
        QCOMPARE(m_store.read(m_service, account).value(), std::optional(secret));
        QCOMPARE(m_store.accounts(m_service), std::optional(QStringList{account}));
    }

    void entriesAreKeptApartByServiceAndAccount()
    {
        QVERIFY(m_store.write(m_service, u"A"_s, u"1"_s));
        QVERIFY(m_store.write(m_service, u"B"_s, u"2"_s));
        QVERIFY(m_store.write(m_otherService, u"A"_s, u"3"_s));
        QCOMPARE(m_store.read(m_service, u"A"_s).value(), std::optional(u"1"_s));
        QCOMPARE(m_store.read(m_otherService, u"A"_s).value(), std::optional(u"3"_s));
        QCOMPARE(m_store.read(m_otherService, u"B"_s).status, CredentialRead::Status::absent);
        QStringList accounts = m_store.accounts(m_service).value_or(QStringList());
        // Sorted because the test does not depend on the order in which the service lists its
        // entries.
        accounts.sort();
        QCOMPARE(accounts, (QStringList{u"A"_s, u"B"_s}));
        QCOMPARE(m_store.accounts(m_otherService), std::optional(QStringList{u"A"_s}));
    }

    void removeTakesOneEntry()
    {
        QVERIFY(m_store.write(m_service, u"A"_s, u"1"_s));
        QVERIFY(m_store.write(m_otherService, u"A"_s, u"3"_s));
        QVERIFY(m_store.remove(m_service, u"A"_s));
        QCOMPARE(m_store.read(m_service, u"A"_s).status, CredentialRead::Status::absent);
        // An empty list rather than nullopt: the service answered that nothing is there.
        QCOMPARE(m_store.accounts(m_service), std::optional(QStringList()));
        QCOMPARE(m_store.read(m_otherService, u"A"_s).value(), std::optional(u"3"_s));
        QVERIFY(m_store.remove(m_service, u"A"_s)); // nothing left to remove is no failure
    }

    // The device store's PINs through the real service: kept across a
    // restart, and gone when the controller is forgotten.
    void deviceStorePinsRoundTrip()
    {
        MemoryKeyValueStore keyValues;
        TemporaryDocumentsDirectory documents;
        QtImageCodec images;
        const QString id = u"6E400001-B5A3-F393-E0A9-E50E24DCCA9E"_s;
        {
            DeviceStore store(keyValues, m_store, documents, images);
            store.upsert(SavedDevice::newlyPaired(id, u"Zarvek Air Ride"_s, u"4962"_s));
        }
        QVERIFY(!keyValues.value(DeviceStore::kStorageKey)->contains("4962"));
        DeviceStore restarted(keyValues, m_store, documents, images);
        QVERIFY(restarted.finishCredentialWork(std::chrono::milliseconds(kKeyringTimeoutMs)));
        QCOMPARE(restarted.savedDevices().value(0).savedPin, std::optional(u"4962"_s));
        restarted.setSavedDevices({});
        restarted.persist();
        QVERIFY(restarted.finishCredentialWork(std::chrono::milliseconds(kKeyringTimeoutMs)));
        QCOMPARE(m_store.read(DeviceStore::kStorageKey, id).status, CredentialRead::Status::absent);
    }

    // A locked entry is a read that failed, not a missing PIN.
    void lockedEntryIsNoAbsentOne()
    {
        UnlockOnExit unlockAfter;
        QVERIFY(m_store.write(m_service, u"A"_s, u"1"_s));
        QVERIFY(KeyringDaemon::lock());
        QCOMPARE(readLocked(u"A"_s).status, CredentialRead::Status::failed);
        QVERIFY(!onLockedKeyring([this] { return m_store.write(m_service, u"B"_s, u"2"_s); }));
        QVERIFY(KeyringDaemon::unlock());
        QCOMPARE(m_store.read(m_service, u"A"_s).value(), std::optional(u"1"_s));
    }

    // A keyring loaded locked knows its entries only by their hashed
    // attributes: a read, a list or a removal there is a failure, never an
    // absent entry.
    void entryOfAKeyringLockedSinceStartIsNoAbsentOne()
    {
        UnlockOnExit unlockAfter;
        QVERIFY(m_store.write(m_service, u"A"_s, u"1"_s));
        QVERIFY(KeyringDaemon::restartLocked());
        QCOMPARE(readLocked(u"A"_s).status, CredentialRead::Status::failed);
        QCOMPARE(m_store.accounts(m_service), std::nullopt);
        QVERIFY(!m_store.remove(m_service, u"A"_s));
        QVERIFY(KeyringDaemon::unlock());
        QCOMPARE(m_store.read(m_service, u"A"_s).value(), std::optional(u"1"_s));
    }

    // A changed PIN the locked keyring does not take: the store says so, and
    // writes it again once the keyring is unlocked; closed first, the next
    // start knows the keyring's PIN is the old one, and removes nothing.
    void deviceStorePinRefusedByALockedKeyring_data()
    {
        QTest::addColumn<bool>("closedBeforeTheRetry");
        QTest::newRow("retried") << false;
        QTest::newRow("closed before the retry") << true;
    }
    void deviceStorePinRefusedByALockedKeyring()
    {
        QFETCH(bool, closedBeforeTheRetry);
        UnlockOnExit unlockAfter;
        MemoryKeyValueStore keyValues;
        TemporaryDocumentsDirectory documents;
        QtImageCodec images;
        const QString id = u"6E400001-B5A3-F393-E0A9-E50E24DCCA9E"_s;
        const auto wait = std::chrono::milliseconds(kKeyringTimeoutMs);
        {
            DeviceStore seed(keyValues, m_store, documents, images);
            seed.upsert(SavedDevice::newlyPaired(id, u"Zarvek Air Ride"_s, u"4962"_s));
            QVERIFY(seed.finishCredentialWork(wait));
        }
        auto store = std::make_unique<DeviceStore>(keyValues, m_store, documents, images);
        QVERIFY(store->finishCredentialWork(wait));
        QVERIFY(KeyringDaemon::lock());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^could not store the PIN of %1"_s.arg(id)));
        store->updatePin(id, u"2468"_s);
        QVERIFY(store->finishCredentialWork(wait));
        QVERIFY(store->isPinUnsaved(id));
        if (closedBeforeTheRetry) {
            store.reset();
            QVERIFY(KeyringDaemon::unlock());
            DeviceStore restarted(keyValues, m_store, documents, images);
            QVERIFY(restarted.finishCredentialWork(wait));
            QVERIFY(restarted.isPinUnsaved(id));
            QCOMPARE(restarted.savedDevices().value(0).savedPin, std::nullopt);
            restarted.updateCarInfo(id, u"Kombi"_s, std::nullopt);
            QVERIFY(restarted.finishCredentialWork(wait));
            QCOMPARE(m_store.read(DeviceStore::kStorageKey, id).value(), std::optional(u"4962"_s));
        } else {
            QVERIFY(KeyringDaemon::unlock());
            store->retryUnsavedPins();
            QVERIFY(store->finishCredentialWork(wait));
            QVERIFY(!store->isPinUnsaved(id));
            QCOMPARE(m_store.read(DeviceStore::kStorageKey, id).value(), std::optional(u"2468"_s));
            store.reset();
            DeviceStore restarted(keyValues, m_store, documents, images);
            QVERIFY(restarted.finishCredentialWork(wait));
            QCOMPARE(restarted.savedDevices().value(0).savedPin, std::optional(u"2468"_s));
        }
        m_store.remove(DeviceStore::kStorageKey, id);
    }

    // The store's faults on the real keyring: a locked one and a stopped
    // one. Saves in between keep every entry, and a restart with the
    // keyring back shows every controller with its PIN.
    void deviceStoreKeepsPinsThroughAFault_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("locked") << u"locked"_s;
        QTest::newRow("locked since start") << u"locked since start"_s;
        QTest::newRow("stalled") << u"stalled"_s;
    }
    void deviceStoreKeepsPinsThroughAFault()
    {
        QFETCH(QString, fault);
        UnlockOnExit unlockAfter;
        MemoryKeyValueStore keyValues;
        TemporaryDocumentsDirectory documents;
        QtImageCodec images;
        const QStringList ids{u"6E400001-B5A3-F393-E0A9-E50E24DCCA9E"_s, u"6E400001-B5A3-F393-E0A9-E50E24DCCA9F"_s};
        {
            DeviceStore seed(keyValues, m_store, documents, images);
            for (const QString &id : ids)
                seed.upsert(SavedDevice::newlyPaired(id, u"Zarvek Air Ride"_s, u"49"_s + id.right(2)));
        }
        {
            const uint daemon = KeyringDaemon::pid();
            ResumeOnExit resumeAfter(daemon);
            if (fault != u"stalled"_s) {
                QVERIFY(fault == u"locked"_s ? KeyringDaemon::lock() : KeyringDaemon::restartLocked());
                QTest::ignoreMessage(QtWarningMsg, "no keyring (Secret Service) answers: PINs cannot be remembered");
                for (const QString &id : ids)
                    QTest::ignoreMessage(QtWarningMsg,
                                         QRegularExpression(
                                             u"^could not read the PIN of %1 from the keyring"_s.arg(id)));
            } else {
                QVERIFY(KeyringDaemon::stop());
            }
            DeviceStore store(keyValues, m_store, documents, images);
            QCOMPARE(store.savedDevices().size(), 2);
            store.updateCarInfo(ids.at(0), u"Kombi"_s, std::nullopt);
            QVERIFY(keyValues.value(DeviceStore::kStorageKey)->contains("Kombi"));
            if (fault == u"stalled"_s) {
                QVERIFY(store.arePinsPending());
                QVERIFY(KeyringDaemon::resume(daemon));
                QTRY_VERIFY_WITH_TIMEOUT(!store.arePinsPending(), kKeyringTimeoutMs);
                QCOMPARE(store.savedDevices().at(0).savedPin, std::optional(u"499E"_s));
            } else {
                QTRY_VERIFY_WITH_TIMEOUT(!store.arePinsPending(), kKeyringTimeoutMs);
                QVERIFY(!store.pinStorageAvailable());
                store.updatePresets(ids.at(1), PressurePreset::defaults());
                QVERIFY(store.finishCredentialWork(std::chrono::milliseconds(kKeyringTimeoutMs)));
                QVERIFY(KeyringDaemon::unlock());
            }
        }
        DeviceStore restarted(keyValues, m_store, documents, images);
        QVERIFY(restarted.finishCredentialWork(std::chrono::milliseconds(kKeyringTimeoutMs)));
        QCOMPARE(restarted.savedDevices().value(0).carName, u"Kombi"_s);
        QCOMPARE(restarted.savedDevices().value(0).savedPin, std::optional(u"499E"_s));
        QCOMPARE(restarted.savedDevices().value(1).savedPin, std::optional(u"499F"_s));
        QVERIFY(restarted.pinStorageAvailable());
        for (const QString &id : ids)
            m_store.remove(DeviceStore::kStorageKey, id);
    }
};

QTEST_GUILESS_MAIN(tst_SecretServiceCredentialStore)
#include "tst_SecretServiceCredentialStore.moc"
