/*
 * Checks how the scan result model presents a device and how setDevices() turns a new list into
 * row changes that views can follow. Lists are written as short strings of one-letter ids, built
 * by devicesFrom() and read back by idsOf(). Comparing the final rows is not enough, so signal
 * spies and persistent indexes record how the model got there. They are set up between the first
 * setDevices() call and the second, so that they see only the update under test.
 */
#include "StrictWarnings.h"
#include "platform/BleCentral.h"
#include "ui/menu/scan/ScanResultsModel.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTest>

namespace {
using Devices = QList<ScannedDevice>;

// Name and default signal follow from the id alone, so two devices made from the same id are equal
// in all fields. Lists built by devicesFrom() therefore differ only in which rows exist and in
// what order.
ScannedDevice device(const QString &id, int rssi = -60)
{
    return ScannedDevice{id, QStringLiteral("Zarvek Air Ride ") + id, rssi};
}

/// Ids from a compact text: "abc" is the list a, b, c.
Devices devicesFrom(const QString &ids)
{
    // Each character becomes one device, so a repeated letter would give two rows the same id. The
    // tables below use no letter twice in a list.
    Devices list;
    for (const QChar id : ids)
        list.append(device(QString(id)));
    return list;
}

// Reads through data() and a role, as a view does, rather than through devices(), so it also
// covers the row lookup.
QString idsOf(const ScanResultsModel &model)
{
    QString ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids += model.data(model.index(row), ScanResultsModel::DeviceIdRole).toString();
    return ids;
}
} // namespace

Q_DECLARE_METATYPE(Devices)

class TestScanResultsModel : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void signalText_data()
    {
        QTest::addColumn<int>("rssi");
        QTest::addColumn<QString>("text");
        QTest::newRow("typical") << -67 << QStringLiteral("Jelerősség: -67 dBm");
        // Zero and positive values are printed as measured; they do not stand for a missing
        // signal.
        QTest::newRow("zero") << 0 << QStringLiteral("Jelerősség: 0 dBm");
        QTest::newRow("positive") << 5 << QStringLiteral("Jelerősség: 5 dBm");
        QTest::newRow("weakest") << -127 << QStringLiteral("Jelerősség: -127 dBm");
        QTest::newRow("none measured") << BleRssi::kUnknown << QStringLiteral("Jelerősség: ismeretlen");
        // A value far below the range reads as unknown, just like the constant for "none
        // measured", while -127 above is still printed as a number.
        QTest::newRow("out of range") << -1000 << QStringLiteral("Jelerősség: ismeretlen");
    }

    void signalText()
    {
        QFETCH(int, rssi);
        QFETCH(QString, text);
        QCOMPARE(ScanResultsModel::signalText(rssi), text);
    }

    void rolesReadTheRow()
    {
        ScanResultsModel model;
        model.setDevices({ScannedDevice{QStringLiteral("id-1"), QStringLiteral("Zarvek Air Ride \"X\""), -67}});
        // Roles are looked up by the names that QML delegates use, which tests the name table
        // along with the data. For a missing name key() returns 0, which is Qt::DisplayRole, so
        // the data check after it is what would fail.
        const QHash<int, QByteArray> names = model.roleNames();
        const QModelIndex row = model.index(0);
        QCOMPARE(model.data(row, names.key("deviceId")).toString(), QStringLiteral("id-1"));
        QCOMPARE(model.data(row, names.key("name")).toString(), QStringLiteral("Zarvek Air Ride \"X\""));
        QCOMPARE(model.data(row, names.key("rssi")).toInt(), -67);
        QCOMPARE(model.data(row, names.key("signalText")).toString(), QStringLiteral("Jelerősség: -67 dBm"));
        // The model has one row, so index(1) is past the end and has to give an invalid QVariant
        // instead of reading beyond the list.
        QVERIFY(!model.data(model.index(1), names.key("name")).isValid());
    }

    // Every merge leaves the rows equal to the new list, and a row whose id
    // stays is the same row throughout (its delegate survives).
    void setDevices_mergesById_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("first results") << ""
                                       << "ab";
        QTest::newRow("one appended") << "ab"
                                      << "abc";
        QTest::newRow("one inserted in the middle") << "ac"
                                                    << "abc";
        QTest::newRow("one removed from the middle") << "abc"
                                                     << "ac";
        QTest::newRow("last removed") << "abc"
                                      << "ab";
        QTest::newRow("emptied") << "abc"
                                 << "";
        QTest::newRow("reordered") << "abc"
                                   << "cab";
        QTest::newRow("reversed") << "abcd"
                                  << "dcba";
        // Combines all kinds of change: a and c go, x and e come, b and d stay but swap order. The
        // size is 4 before and after, so countChanged must stay silent.
        QTest::newRow("mixed") << "abcd"
                               << "dxbe";
        QTest::newRow("unchanged") << "abc"
                                   << "abc";
    }

    void setDevices_mergesById()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        ScanResultsModel model;
        // Checks the model's consistency each time it signals a change, and reports a breach as a
        // test failure. It is attached before the first fill, so both updates are covered.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDevices(devicesFrom(before));
        QCOMPARE(idsOf(model), before);

        QList<QPersistentModelIndex> kept;
        // A persistent index follows its row through moves and turns invalid when the row is
        // removed. This tells a real move from a removal followed by an insertion of the same id,
        // which would leave identical contents.
        for (int row = 0; row < model.rowCount(); ++row)
            kept.append(QPersistentModelIndex(model.index(row)));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counts(&model, &ScanResultsModel::countChanged);

        model.setDevices(devicesFrom(after));

        QCOMPARE(idsOf(model), after);
        QCOMPARE(model.count(), after.size());
        QCOMPARE(model.devices(), devicesFrom(after));
        // A reset would also end with the right rows, but views would rebuild all their delegates.
        QCOMPARE(resets.count(), 0);
        // One signal per update, not per row: going from "" to "ab" inserts two rows and still
        // reports once.
        QCOMPARE(counts.count(), before.size() == after.size() ? 0 : 1);
        for (int i = 0; i < kept.size(); ++i) {
            // Row i was built from character i of the text, as the idsOf() check above confirmed,
            // so this is the id that kept.at(i) pointed to at the start.
            const QString id = before.at(i);
            if (after.contains(id)) {
                QVERIFY2(kept.at(i).isValid(), qPrintable(id));
                QCOMPARE(kept.at(i).data(ScanResultsModel::DeviceIdRole).toString(), id);
            } else {
                QVERIFY2(!kept.at(i).isValid(), qPrintable(id));
            }
        }
    }

    void setDevices_newSignalStrengthChangesOnlyThatRow()
    {
        ScanResultsModel model;
        model.setDevices({device(QStringLiteral("a"), -70), device(QStringLiteral("b"), -80)});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

        // Only b differs, from -80 to -55; a repeats its old value and must not be reported.
        model.setDevices({device(QStringLiteral("a"), -70), device(QStringLiteral("b"), -55)});

        QCOMPARE(changed.count(), 1);
        // The arguments of dataChanged are the first index, the last index and the roles. Both
        // indexes at row 1 mean that the reported range is that single row.
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 1);
        const auto roles = changed.at(0).at(2).value<QList<int>>();
        // The text is derived from the number, so both roles have to be reported; a delegate bound
        // only to the text would otherwise go on showing -80.
        QVERIFY(roles.contains(ScanResultsModel::RssiRole));
        QVERIFY(roles.contains(ScanResultsModel::SignalTextRole));
        QVERIFY(!roles.contains(ScanResultsModel::NameRole));
        QCOMPARE(model.data(model.index(1), ScanResultsModel::SignalTextRole).toString(),
                 QStringLiteral("Jelerősség: -55 dBm"));
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(removed.count(), 0);

        // The same list again reports nothing.
        model.setDevices(model.devices());
        QCOMPARE(changed.count(), 1);
    }

    void setDevices_renamedRowReportsItsName()
    {
        ScanResultsModel model;
        model.setDevices({device(QStringLiteral("a"))});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Keeps the id and the default signal of -60, so the name is the only difference and the
        // signal role must be absent from the report.
        model.setDevices({ScannedDevice{QStringLiteral("a"), QStringLiteral("Zarvek Air Ride új"), -60}});
        QCOMPARE(changed.count(), 1);
        const auto roles = changed.at(0).at(2).value<QList<int>>();
        QVERIFY(roles.contains(ScanResultsModel::NameRole));
        QVERIFY(!roles.contains(ScanResultsModel::RssiRole));
        QCOMPARE(model.data(model.index(0), ScanResultsModel::NameRole).toString(),
                 QStringLiteral("Zarvek Air Ride új"));
    }
};

QTEST_GUILESS_MAIN(TestScanResultsModel)
#include "tst_ScanResultsModel.moc"
