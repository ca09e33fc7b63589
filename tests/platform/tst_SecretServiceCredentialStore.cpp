#include "model/DeviceStore.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/QtImageCodec.h"
#include "platform/SecretServiceCredentialStore.h"
#include "platform/TemporaryDocumentsDirectory.h"

#include "StrictWarnings.h"

#include <QCoreApplication>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

// Runs against a real Secret Service in a private D-Bus session. When none
// answers, the test fails: the store would then keep no PIN at all.
class tst_SecretServiceCredentialStore : public QObject
{
    Q_OBJECT

private:
    SecretServiceCredentialStore m_store;
    // A fresh service per run, so leftovers of an earlier run do not count.
    const QString m_service = u"airride.test."_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString m_otherService = m_service + u".other"_s;

    void clear()
    {
        for (const QString &service : {m_service, m_otherService}) {
            for (const QString &account : m_store.accounts(service).value_or(QStringList()))
                m_store.remove(service, account);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_store.accounts(m_service).has_value(), "no Secret Service answers on the session bus");
    }
    void init()
    {
        failOnAnyWarning();
        clear();
    }
    void cleanupTestCase()
    {
        clear();
        m_store.remove(DeviceStore::storageKey, u"6E400001-B5A3-F393-E0A9-E50E24DCCA9E"_s);
    }

    void writeReadReplace_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::newRow("pin") << u"4962"_s;
        QTest::newRow("leading zeros") << u"0007"_s;
        QTest::newRow("non-ascii") << u"jelszó ÁÉ"_s;
    }
    void writeReadReplace()
    {
        QFETCH(QString, secret);
        const QString account = u"6E400001-B5A3-F393-E0A9-E50E24DCCA9E"_s;
        QVERIFY(!m_store.read(m_service, account));
        QVERIFY(m_store.write(m_service, account, u"1111"_s));
        QVERIFY(m_store.write(m_service, account, secret));
        QCOMPARE(m_store.read(m_service, account), std::optional(secret));
        QCOMPARE(m_store.accounts(m_service), std::optional(QStringList{account}));
    }

    void entriesAreKeptApartByServiceAndAccount()
    {
        QVERIFY(m_store.write(m_service, u"A"_s, u"1"_s));
        QVERIFY(m_store.write(m_service, u"B"_s, u"2"_s));
        QVERIFY(m_store.write(m_otherService, u"A"_s, u"3"_s));
        QCOMPARE(m_store.read(m_service, u"A"_s), std::optional(u"1"_s));
        QCOMPARE(m_store.read(m_otherService, u"A"_s), std::optional(u"3"_s));
        QVERIFY(!m_store.read(m_otherService, u"B"_s));
        QStringList accounts = m_store.accounts(m_service).value_or(QStringList());
        accounts.sort();
        QCOMPARE(accounts, (QStringList{u"A"_s, u"B"_s}));
        QCOMPARE(m_store.accounts(m_otherService), std::optional(QStringList{u"A"_s}));
    }

    void removeTakesOneEntry()
    {
        QVERIFY(m_store.write(m_service, u"A"_s, u"1"_s));
        QVERIFY(m_store.write(m_otherService, u"A"_s, u"3"_s));
        QVERIFY(m_store.remove(m_service, u"A"_s));
        QVERIFY(!m_store.read(m_service, u"A"_s));
        QCOMPARE(m_store.accounts(m_service), std::optional(QStringList()));
        QCOMPARE(m_store.read(m_otherService, u"A"_s), std::optional(u"3"_s));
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
        QVERIFY(!keyValues.value(DeviceStore::storageKey)->contains("4962"));
        DeviceStore restarted(keyValues, m_store, documents, images);
        QCOMPARE(restarted.savedDevices().value(0).savedPin, std::optional(u"4962"_s));
        restarted.setSavedDevices({});
        restarted.persist();
        QVERIFY(!m_store.read(DeviceStore::storageKey, id));
    }
};

QTEST_GUILESS_MAIN(tst_SecretServiceCredentialStore)
#include "tst_SecretServiceCredentialStore.moc"
