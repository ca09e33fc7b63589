/*
 * Fills the saved-devices model from a simulated app and checks its rows, its signals and the
 * connect button's action. A test changes the device store or the link, lets the rig settle or
 * advance, and then reads the model through its roles as a view would. Where stored data must
 * exist beforehand, the rig is made with false, seeded, and only then started. The rig is declared
 * before the model in each test, so the model is destroyed first.
 */
#include "AppRig.h"
#include "StrictWarnings.h"
#include "model/DeviceStore.h"
#include "ui/menu/saveddevices/SavedDevicesModel.h"
#include "ui/menu/saveddevices/SavedDevicesText.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {
// Without a name given, records differ by id alone, so a test that mixes up rows cannot be rescued
// by their names.
SavedDevice device(const QString &id, const QString &name = QStringLiteral("Zarvek Air Ride"))
{
    return SavedDevice::newlyPaired(id, name, std::nullopt);
}

// Reads the ids through the model's index and role, in row order, so the result shows what a view
// would see and not what the store holds.
QStringList ids(const SavedDevicesModel &model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list << model.data(model.index(row), SavedDevicesModel::DeviceIdRole).toString();
    return list;
}

// The name is made from the id, so "a" is "Eszköz a" in each list. A record found in two lists is
// then equal in both, and going from one to the other changes only membership and order.
QList<SavedDevice> devicesOf(const QStringList &idList)
{
    QList<SavedDevice> list;
    for (const QString &id : idList)
        list << device(id, QStringLiteral("Eszköz ") + id);
    return list;
}
} // namespace

class tst_SavedDevicesModel : public QObject
{
    Q_OBJECT

private slots:
    // The rig is not built here, because several tests have to put something into the storage
    // before it starts.
    void init() { failOnAnyWarning(); }

    void startsEmptyWithoutSavedControllers()
    {
        AppRig rig;
        SavedDevicesModel model;
        // Follows the model's signals and indexes and fails the running test when they contradict
        // each other. It is attached before the view model is set, so the first fill is watched
        // too.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setViewModel(&rig.viewModel());
        QCOMPARE(model.count(), 0);
    }

    void noticeTellsOfAnUnreadableList_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("notice");
        QTest::newRow("nothing stored") << QByteArray() << QString();
        QTest::newRow("a readable list") << QByteArray("[]") << QString();
        QTest::newRow("damaged") << QByteArray("[{\"id\": damaged") << SavedDevicesText::kUnreadableListNotice;
    }
    void noticeTellsOfAnUnreadableList()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, notice);
        AppRig rig(false);
        // The first row leaves the key out entirely instead of storing an empty value, as on a
        // first start.
        if (!stored.isEmpty())
            rig.keyValues().setValue(DeviceStore::kStorageKey, stored);
        // Announced before start(), where the list is read. It keeps the warning from failing the
        // test, and it also makes the warning required: the test fails when it does not come.
        if (!notice.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be read; it is kept aside")));
        rig.start();
        SavedDevicesModel model;
        QSignalSpy changed(&model, &SavedDevicesModel::noticeChanged);
        model.setViewModel(&rig.viewModel());
        QCOMPARE(model.notice(), notice);
        // Setting a view model announces the notice once in each row, also where the text stays
        // empty.
        QCOMPARE(changed.count(), 1);
        // A new pairing replaces the list; the notice stays for this run.
        rig.viewModel().deviceStore()->upsert(device(QStringLiteral("a")));
        rig.settle();
        QCOMPARE(model.notice(), notice);
        QCOMPARE(model.count(), 1);
    }

    // A change the settings refused is said in the section's notice line
    // until a later change is written; the restart then shows it.
    void noticeTellsOfAFailedWrite()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, std::nullopt);
        rig.start();
        rig.settle();
        SavedDevicesModel model;
        model.setViewModel(&rig.viewModel());
        QCOMPARE(model.notice(), QString());
        QSignalSpy changed(&model, &SavedDevicesModel::noticeChanged);
        // From here the storage refuses writes, so the new car name exists only in memory until a
        // later write succeeds.
        rig.keyValues().setFailWrites(true);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^could not write the list")));
        rig.viewModel().setCarName(QStringLiteral("Kombi"));
        rig.settle();
        QCOMPARE(model.notice(), QString::fromUtf8(SavedDevicesText::kListNotStoredNotice));
        QVERIFY(changed.count() > 0);
        rig.keyValues().setFailWrites(false);
        // Another kind of change, written once the storage works again. It takes the refused car
        // name along, which is why the notice may go and why "Kombi" is still there after the
        // restart.
        rig.viewModel().savePreset(0, PressurePreset{0, QStringLiteral("Egy"), 40, 30});
        rig.settle();
        QCOMPARE(model.notice(), QString());
        // Builds the view model anew from what was stored, so the check below reads the written
        // name and not the one in memory.
        rig.restart();
        rig.settle();
        QCOMPARE(rig.viewModel().activeCarName(), QStringLiteral("Kombi"));
    }

    // Whatever the change, each id keeps its row object: rows move, come and
    // go, but are never reset.
    void followsTheStoredListById_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("append") << QStringList{"a", "b"} << QStringList{"a", "b", "c"};
        QTest::newRow("insert in front") << QStringList{"a", "b"} << QStringList{"c", "a", "b"};
        QTest::newRow("remove middle") << QStringList{"a", "b", "c"} << QStringList{"a", "c"};
        QTest::newRow("reverse") << QStringList{"a", "b", "c"} << QStringList{"c", "b", "a"};
        QTest::newRow("rotate") << QStringList{"a", "b", "c", "d"} << QStringList{"b", "c", "d", "a"};
        QTest::newRow("replace all") << QStringList{"a", "b"} << QStringList{"c", "d"};
        QTest::newRow("clear") << QStringList{"a", "b"} << QStringList{};
        QTest::newRow("from empty") << QStringList{} << QStringList{"a"};
        // Needs every kind of step at once: a and c go, e comes, and d moves in front of b. The
        // index of d has to go from row 3 to 0 and that of b from 1 to 2.
        QTest::newRow("mixed") << QStringList{"a", "b", "c", "d"} << QStringList{"d", "e", "b"};
    }
    void followsTheStoredListById()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        AppRig rig;
        SavedDevicesModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setViewModel(&rig.viewModel());
        rig.viewModel().deviceStore()->setSavedDevices(devicesOf(before));
        rig.settle();
        QCOMPARE(ids(model), before);

        // A persistent index follows its row through moves and turns invalid when the row is
        // removed. A model that removed and reinserted a row instead of moving it would show the
        // right ids but fail here.
        QList<QPersistentModelIndex> kept;
        for (int row = 0; row < model.rowCount(); ++row)
            kept << QPersistentModelIndex(model.index(row));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counts(&model, &SavedDevicesModel::countChanged);

        rig.viewModel().deviceStore()->setSavedDevices(devicesOf(after));
        rig.settle();

        QCOMPARE(ids(model), after);
        QCOMPARE(model.count(), after.size());
        QCOMPARE(resets.count(), 0);
        // The count is announced once per update and only when it differs in the end. "Replace
        // all" goes from two rows to two and must stay silent, although rows are removed and
        // inserted on the way.
        QCOMPARE(counts.count(), before.size() == after.size() ? 0 : 1);
        for (int i = 0; i < kept.size(); ++i) {
            // Gives -1 for an id that is gone, and then the kept index must be invalid; otherwise
            // it must point to the id's new row.
            const int row = after.indexOf(before.at(i));
            QCOMPARE(kept.at(i).isValid(), row >= 0);
            if (row >= 0)
                QCOMPARE(kept.at(i).row(), row);
        }
    }

    void aChangedRecordUpdatesOnlyItsRow()
    {
        AppRig rig;
        SavedDevicesModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setViewModel(&rig.viewModel());
        DeviceStore &store = *rig.viewModel().deviceStore();
        store.setSavedDevices({device("a"), device("b"), device("c")});
        rig.settle();

        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        store.updateCarInfo(QStringLiteral("b"), QStringLiteral("Golf"), std::nullopt);
        rig.settle();

        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(changes.at(0).at(1).toModelIndex().row(), 1);
        // Only the role that changed is named, so a view has no reason to refresh the rest of the
        // card.
        QCOMPARE(changes.at(0).at(2).value<QList<int>>(), QList<int>{SavedDevicesModel::CarLineRole});
        QCOMPARE(inserts.count(), 0);
        QCOMPARE(removals.count(), 0);
        QCOMPARE(model.data(model.index(1), SavedDevicesModel::CarLineRole).toString(), QStringLiteral("Autó: Golf"));

        // Nothing new: nothing announced.
        store.setSavedDevices(store.savedDevices());
        rig.settle();
        QCOMPARE(changes.count(), 1);
    }

    void twoControllersOfOneNameAreTwoRows()
    {
        AppRig rig;
        SavedDevicesModel model;
        model.setViewModel(&rig.viewModel());
        // Both records have the same name, so rows matched by name instead of id would be merged
        // or mixed up.
        rig.viewModel().deviceStore()->setSavedDevices({device("a", "Garázs"), device("b", "Garázs")});
        rig.settle();
        QCOMPARE(ids(model), (QStringList{"a", "b"}));
        QCOMPARE(model.data(model.index(0), SavedDevicesModel::NameRole), QVariant(QStringLiteral("Garázs")));
        QCOMPARE(model.data(model.index(1), SavedDevicesModel::NameRole), QVariant(QStringLiteral("Garázs")));
    }

    // The card turns active only once the link is up, not while it connects
    // or logs in, and only on the controller being connected.
    void activeFollowsTheLink()
    {
        AppRig rig(false);
        // Only this controller gets a PIN, so only it can be logged in to at start-up; the second
        // must stay inactive throughout.
        rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.seedSavedDevice(1, std::nullopt);
        rig.start();
        SavedDevicesModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setViewModel(&rig.viewModel());
        rig.settle();
        QCOMPARE(model.count(), 2);
        // The rows are looked up by id, so the test does not depend on the order in which the
        // store lists the two.
        const int row0 = ids(model).indexOf(rig.controllerId(0));
        const int row1 = ids(model).indexOf(rig.controllerId(1));
        QVERIFY(row0 >= 0 && row1 >= 0);

        // The start-up reconnection logs in to the one with a remembered PIN;
        // every state it passes is checked as it is announced.
        QSet<BleConnectionState> seen;
        // Connected after setViewModel(), because Qt calls slots in the order of their connection:
        // one that the model connected there has run before these checks. A failed QCOMPARE leaves
        // only the lambda, but the test is still marked as failed.
        connect(&rig.viewModel(), &MainViewModel::linkChanged, &model, [&](LinkState::Parts parts) {
            if (!(parts & LinkState::Part::connectionState))
                return;
            const BleConnectionState state = rig.viewModel().link().connectionState;
            seen << state;
            const bool up = state == BleConnectionState::connected || state == BleConnectionState::authenticated;
            const bool isThisOne = rig.viewModel().activeDeviceId() == rig.controllerId(0);
            QCOMPARE(model.data(model.index(row0), SavedDevicesModel::ActiveRole).toBool(), up && isThisOne);
            QCOMPARE(model.data(model.index(row1), SavedDevicesModel::ActiveRole).toBool(), false);
        });
        rig.advance(3000);
        QVERIFY(rig.viewModel().link().authenticated());
        // Proves that the lambda saw a state between disconnected and logged in; without it the
        // checks inside might never have met the case they are for.
        QVERIFY(seen.contains(BleConnectionState::authenticating));
        QCOMPARE(model.data(model.index(row0), SavedDevicesModel::ConnectLabelRole).toString(),
                 QStringLiteral("LECSATLAKOZÁS"));
        QCOMPARE(model.data(model.index(row1), SavedDevicesModel::ConnectLabelRole).toString(),
                 QStringLiteral("CSATLAKOZÁS"));
    }

    // The button asks for what the card shows: connect on a card that is not
    // active (even while another controller is up), disconnect on the active one.
    void toggleConnectionConnectsOrDisconnects()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.seedSavedDevice(1, rig.controllerPin(1));
        rig.start();
        SavedDevicesModel model;
        model.setViewModel(&rig.viewModel());
        rig.advance(3000);
        QVERIFY(rig.viewModel().link().authenticated());
        // Both controllers have a PIN, so the test does not assume which one the start-up
        // reconnection picks; it takes the one that is active as the first.
        const QString first = rig.viewModel().activeDeviceId();
        const QString other = first == rig.controllerId(0) ? rig.controllerId(1) : rig.controllerId(0);
        // Looks the row up again at each call, so it stays right if connecting changes the order
        // of the list.
        const auto activeRole = [&](const QString &id) {
            return model.data(model.index(ids(model).indexOf(id)), SavedDevicesModel::ActiveRole).toBool();
        };
        QVERIFY(activeRole(first));

        // The first controller is still up and nobody disconnects it here; this single call has to
        // bring the link over to the other one.
        model.toggleConnection(other);
        rig.advance(3000);
        QVERIFY(rig.viewModel().link().authenticated());
        QCOMPARE(rig.viewModel().activeDeviceId(), other);
        QVERIFY(activeRole(other));
        QVERIFY(!activeRole(first));

        // The same call as before, but the card is active now, so it disconnects. Afterwards
        // neither card may be active, so the first controller does not come back by itself.
        model.toggleConnection(other);
        rig.advance(3000);
        QCOMPARE(rig.viewModel().link().connectionState, BleConnectionState::disconnected);
        QVERIFY(!activeRole(other));
        QVERIFY(!activeRole(first));
    }

    void unknownIdDoesNothing()
    {
        AppRig rig;
        SavedDevicesModel model;
        model.setViewModel(&rig.viewModel());
        model.toggleConnection(QStringLiteral("nincs ilyen"));
        // Gives a wrongly started connection time to show before the state is read.
        rig.advance(500);
        QCOMPARE(rig.viewModel().link().connectionState, BleConnectionState::disconnected);
        QVERIFY(!rig.viewModel().hasActiveDevice());
    }

    // A view model that goes away leaves an empty list, not rows that point at it.
    void aViewModelThatGoesEmptiesTheList()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, std::nullopt);
        rig.start();
        SavedDevicesModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setViewModel(&rig.viewModel());
        rig.settle();
        QCOMPARE(model.count(), 1);
        QSignalSpy viewModels(&model, &SavedDevicesModel::viewModelChanged);
        // Replaces the view model the model points to. The checks right below run without
        // settling, so the list has to be emptied during the restart itself and not by a later
        // event.
        rig.restart();
        QCOMPARE(model.count(), 0);
        QCOMPARE(model.viewModel(), nullptr);
        // With no view model set, the call must simply do nothing, although the id is one the rig
        // knows.
        model.toggleConnection(rig.controllerId(0));
        // The model does not find the new view model by itself; it has to be given it again before
        // the row returns.
        model.setViewModel(&rig.viewModel());
        rig.settle();
        QCOMPARE(model.count(), 1);
        // The spy was there for both the loss of the old view model and the setting of the new
        // one, and one signal is expected for the two together.
        QCOMPARE(viewModels.count(), 1);
    }
};

// The model is read directly and no view is made, so no display is needed.
QTEST_GUILESS_MAIN(tst_SavedDevicesModel)
#include "tst_SavedDevicesModel.moc"
