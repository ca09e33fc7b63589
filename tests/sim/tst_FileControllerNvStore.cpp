/*
 * Checks that a PIN and sensor calibrations written through one store object can be read by a
 * later one over the same folder and file name, and that missing or malformed content reads as no
 * value. The tests share one temporary directory, so init() deletes the data folder before each of
 * them and nothing leaks from one to the next.
 */
#include "StrictWarnings.h"
#include "sim/FileControllerNvStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_FileControllerNvStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString folder() const { return m_dir.filePath(QStringLiteral("data")); }

private slots:
    void init()
    {
        failOnAnyWarning();
        QVERIFY(m_dir.isValid());
        // Also runs before each data row. On the first run there is no folder yet, which
        // removeRecursively() counts as success.
        QDir(folder()).removeRecursively();
    }

    void emptyWithoutFile()
    {
        const FileControllerNvStore store(folder(), QStringLiteral("c.json"));
        QVERIFY(!store.pin());
        QVERIFY(!store.calibrations());
        QVERIFY(!QFile::exists(store.filePath()));
    }

    void survivesARestart()
    {
        // 0.51, 36.9 and 0.4875 have no exact binary form, so the trip through the file is tried
        // with values that rounding could alter.
        const QList<SensorCal> cal{{0.51f, 36.9f}, {0.5f, 37.5f}, {0.4875f, 40.125f}};
        {
            // The inner scope destroys this store before the next is built, so the values must
            // come from the file.
            FileControllerNvStore store(folder(), QStringLiteral("c.json"));
            store.setPin(QStringLiteral("1357"));
            store.setCalibrations(cal);
        }
        const FileControllerNvStore again(folder(), QStringLiteral("c.json"));
        QCOMPARE(again.pin(), std::optional<QString>(QStringLiteral("1357")));
        QCOMPARE(again.calibrations(), std::optional<QList<SensorCal>>(cal));
        // Another file is another controller.
        QVERIFY(!FileControllerNvStore(folder(), QStringLiteral("d.json")).pin());
    }

    void pinAloneKeepsNoCalibration()
    {
        {
            FileControllerNvStore store(folder(), QStringLiteral("c.json"));
            // Leading zeros matter: kept as a number, this PIN would come back as 0.
            store.setPin(QStringLiteral("0000"));
        }
        const FileControllerNvStore again(folder(), QStringLiteral("c.json"));
        QCOMPARE(again.pin(), std::optional<QString>(QStringLiteral("0000")));
        QVERIFY(!again.calibrations());
    }

    void unreadableFileIsEmptyMemory_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("hasPin");
        QTest::newRow("not JSON") << QByteArray("{pin:") << false;
        QTest::newRow("array") << QByteArray("[1,2]") << false;
        QTest::newRow("pin a number") << QByteArray(R"({"pin": 4962})") << false;
        // The fields are judged separately: a list of two is refused, yet the PIN beside it still
        // counts.
        QTest::newRow("two calibrations") << QByteArray(
            R"({"pin": "1111", "calibrations": [{"zeroV": 0.5, "psiPerV": 37.5}, {"zeroV": 0.5, "psiPerV": 37.5}]})")
                                          << true;
        // Three entries, but one bad slope voids the whole list, not just its own sensor.
        QTest::newRow("slope a string") << QByteArray(
            R"({"calibrations": [{"zeroV": 0.5, "psiPerV": "37.5"}, {"zeroV": 0.5, "psiPerV": 37.5}, {"zeroV": 0.5, "psiPerV": 37.5}]})")
                                        << false;
    }
    void unreadableFileIsEmptyMemory()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, hasPin);
        QDir().mkpath(folder());
        QFile file(QDir(folder()).filePath(QStringLiteral("c.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the buffered bytes, so the store finds the full content.
        file.close();
        const FileControllerNvStore store(folder(), QStringLiteral("c.json"));
        QCOMPARE(store.pin().has_value(), hasPin);
        QVERIFY(!store.calibrations());
    }
};

QTEST_GUILESS_MAIN(tst_FileControllerNvStore)
#include "tst_FileControllerNvStore.moc"
