/*
 * Exercises QSettingsKeyValueStore on real files: what is read back, what survives a restart, and
 * what happens when the file cannot be written. A restart is played by opening a second store
 * object on the same path. Write failures are provoked by putting a folder where the settings file
 * belongs. The tests share one temporary folder, so init() must give each of them a file of its
 * own.
 */
#include "platform/QSettingsKeyValueStore.h"

#include "StrictWarnings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_QSettingsKeyValueStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_fileNumber = 0;
    QString m_file;

private slots:
    void init()
    {
        failOnAnyWarning();
        // settings1.conf, settings2.conf and so on: init() also runs before each data row, so no
        // row sees values left by the one before.
        m_file = m_dir.filePath(u"settings%1.conf"_s.arg(++m_fileNumber));
    }

    void missingKeyIsNone()
    {
        QSettingsKeyValueStore store(m_file);
        QCOMPARE(store.value(u"nothing"_s), std::optional<QByteArray>());
    }

    void bytesSurviveARestart_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("json") << R"([{"id":"A","name":"Zarvek Air Ride","carName":"Kék"}])"_ba;
        // An empty value must come back as a value, not as the nullopt of a missing key.
        QTest::newRow("empty") << QByteArray();
        // The length is given because the data starts with a zero byte, where a C string would
        // end. 10 takes in the nine bytes written here and the literal's closing zero.
        QTest::newRow("binary") << QByteArray("\x00\xff\n\r=[]\\@", 10);
        QTest::newRow("large") << QByteArray(200000, 'x');
    }
    void bytesSurviveARestart()
    {
        QFETCH(QByteArray, bytes);
        const QString key = u"zarvek_airride_sensor_saved_devices_v1"_s;
        {
            QSettingsKeyValueStore store(m_file);
            QVERIFY(store.setValue(key, "old"));
            QVERIFY(store.setValue(key, bytes));
            QCOMPARE(store.value(key), std::optional(bytes));
        }
        QVERIFY(QFile::exists(m_file)); // synced at once, not when the process ends
        QSettingsKeyValueStore reopened(m_file);
        QCOMPARE(reopened.value(key), std::optional(bytes));
        QCOMPARE(reopened.value(key + u"_other"_s), std::optional<QByteArray>());
    }

    // Left by a process killed while it took QSettings' lock; QLockFile would
    // wait half a minute before it writes.
    void abandonedEmptyLockFilesAreCleared()
    {
        // The lock files must exist before the store is opened, as they would after a crash.
        for (const QString &suffix : {u".lock"_s, u".lock.rmlock"_s}) {
            QFile lock(m_file + suffix);
            QVERIFY(lock.open(QIODevice::WriteOnly));
        }
        QSettingsKeyValueStore store(m_file);
        QVERIFY(store.setValue(u"k"_s, "v"));
        QVERIFY(!QFile::exists(m_file + u".lock"_s));
        QVERIFY(!QFile::exists(m_file + u".lock.rmlock"_s));
        QCOMPARE(QSettingsKeyValueStore(m_file).value(u"k"_s), std::optional("v"_ba));
    }

    // The file path is taken by a folder, so the file cannot be replaced.
    void failedWriteKeepsTheOldValue()
    {
        const QString key = u"k"_s;
        QSettingsKeyValueStore store(m_file);
        QVERIFY(store.setValue(key, "kept"));
        const QString blocked = m_dir.filePath(u"blocked.conf"_s);
        QVERIFY(QDir().mkpath(blocked));
        QSettingsKeyValueStore failing(blocked);
        QVERIFY(!failing.setValue(key, "lost"));
        // The refused value must not linger in memory and be answered as if it had been stored.
        QCOMPARE(failing.value(key), std::optional<QByteArray>());
        QVERIFY(QDir().rmdir(blocked));
        // The same store object must recover once the path is free; an earlier failure may not
        // stick to it.
        QVERIFY(failing.setValue(key, "now"));
        QCOMPARE(QSettingsKeyValueStore(blocked).value(key), std::optional("now"_ba));
        QCOMPARE(store.value(key), std::optional("kept"_ba));
    }

    void removedKeyStaysRemoved()
    {
        {
            QSettingsKeyValueStore store(m_file);
            QVERIFY(store.setValue(u"gone"_s, "x"));
            QVERIFY(store.setValue(u"kept"_s, "y"));
            QVERIFY(store.remove(u"gone"_s));
            // Removing a key that was never stored counts as success.
            QVERIFY(store.remove(u"never there"_s));
            QCOMPARE(store.value(u"gone"_s), std::optional<QByteArray>());
        }
        QSettingsKeyValueStore reopened(m_file);
        QCOMPARE(reopened.value(u"gone"_s), std::optional<QByteArray>());
        QCOMPARE(reopened.value(u"kept"_s), std::optional("y"_ba));
    }

    // The file is replaced by a folder after the value was read: the removal
    // cannot be stored, and the value is still answered.
    void failedRemovalKeepsTheValue()
    {
        QSettingsKeyValueStore store(m_file);
        QVERIFY(store.setValue(u"k"_s, "kept"));
        // The file has to go first, since mkpath() cannot make a folder where a file stands.
        QVERIFY(QFile::remove(m_file));
        QVERIFY(QDir().mkpath(m_file));
        QVERIFY(!store.remove(u"k"_s));
        QCOMPARE(store.value(u"k"_s), std::optional("kept"_ba));
        QVERIFY(QDir().rmdir(m_file));
    }
};

QTEST_GUILESS_MAIN(tst_QSettingsKeyValueStore)
#include "tst_QSettingsKeyValueStore.moc"
