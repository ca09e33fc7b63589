/*
 * Checks that each sheet address has the qrc scheme and names a file embedded in the test binary,
 * so a renamed or unbundled file fails here.
 */
#include "StrictWarnings.h"
#include "ui/sheets/SheetAddresses.h"

#include <QFile>
#include <QTest>

// The main screen loads the sheets by these addresses on first use.
class tst_SheetAddresses : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void addressesReachTheModulesFiles_data()
    {
        QTest::addColumn<QUrl>("address");
        QTest::newRow("pin sheet") << SheetAddresses::pinSheet();
        QTest::newRow("new PIN after the master password") << SheetAddresses::changePinAfterMasterSheet();
    }

    void addressesReachTheModulesFiles()
    {
        QFETCH(QUrl, address);
        QCOMPARE(address.scheme(), QStringLiteral("qrc"));
        // QFile knows embedded files by a leading colon, not by the scheme, so qrc:/a/b.qml is
        // looked up as :/a/b.qml.
        QVERIFY2(QFile::exists(u':' + address.path()), qPrintable(address.toString()));
    }
};

QTEST_GUILESS_MAIN(tst_SheetAddresses)
#include "tst_SheetAddresses.moc"
