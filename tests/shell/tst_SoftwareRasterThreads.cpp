/*
 * Checks how a value for LP_NUM_THREADS is picked from the present setting and the number of
 * cores. A table drives chosen() with both passed in, so those rows depend neither on this machine
 * nor on its environment. Only the last test goes through the real variable, with apply().
 */
#include "StrictWarnings.h"
#include "shell/SoftwareRasterThreads.h"

#include <QTest>

// The software renderer's thread count: capped on a machine with many
// cores, the user's own setting left alone.
class tst_SoftwareRasterThreads : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }
    // Keeps the value set by one test from reaching the next.
    void cleanup() { qunsetenv("LP_NUM_THREADS"); }

    void chosen_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<int>("cores");
        QTest::addColumn<QByteArray>("chosen");
        QTest::newRow("fifteen cores") << QByteArray() << 15 << QByteArray("4");
        QTest::newRow("five cores") << QByteArray() << 5 << QByteArray("4");
        QTest::newRow("four cores: one a core") << QByteArray() << 4 << QByteArray();
        QTest::newRow("two cores") << QByteArray() << 2 << QByteArray();
        QTest::newRow("count unknown") << QByteArray() << 1 << QByteArray();
        QTest::newRow("the user's count") << QByteArray("12") << 15 << QByteArray();
        QTest::newRow("the user's none (drawn on the render thread)") << QByteArray("0") << 15 << QByteArray();
        // Empty but not null, unlike the QByteArray() above: a variable set to nothing still
        // counts as the user's choice.
        QTest::newRow("set empty") << QByteArray("") << 15 << QByteArray();
    }
    void chosen()
    {
        QFETCH(QByteArray, setting);
        QFETCH(int, cores);
        QFETCH(QByteArray, chosen);
        QCOMPARE(SoftwareRasterThreads::chosen(setting, cores), chosen);
    }

    void applyLeavesTheUsersSetting()
    {
        qputenv("LP_NUM_THREADS", "9");
        SoftwareRasterThreads::apply();
        QCOMPARE(qgetenv("LP_NUM_THREADS"), QByteArray("9"));
    }
};

QTEST_GUILESS_MAIN(tst_SoftwareRasterThreads)
#include "tst_SoftwareRasterThreads.moc"
