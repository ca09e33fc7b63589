/*
 * Checks that PresetListModel changes its rows in place and signals no more than what changed. The
 * tests of setPresets() and setActiveIndex() bring the model into a starting state, attach spies,
 * make one change and compare the signals with the table row. changedRows() turns the dataChanged
 * signals into plain row numbers for that. A QAbstractItemModelTester is attached to the model
 * throughout and fails the test when the model breaks Qt's rules for models.
 */
#include "StrictWarnings.h"
#include "ui/menu/autohold/PresetListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {
// Works on its own copy of the list, so the caller's list stays as it was and calls can be nested
// to rename several rows. The row must exist.
QList<PressurePreset> withName(QList<PressurePreset> presets, int row, const QString &name)
{
    presets[row].name = name;
    return presets;
}

// Each dataChanged carries its first and last index as arguments 0 and 1. Ranges are spread into
// single rows, so one signal for rows 0 to 1 and two separate signals both give {0, 1}. A row
// signalled twice appears twice and fails the comparison.
QList<int> changedRows(const QSignalSpy &spy)
{
    QList<int> rows;
    for (const QList<QVariant> &arguments : spy) {
        const QModelIndex top = arguments.at(0).toModelIndex();
        const QModelIndex bottom = arguments.at(1).toModelIndex();
        for (int row = top.row(); row <= bottom.row(); ++row)
            rows.append(row);
    }
    return rows;
}
} // namespace

// The preset cards' rows, changed in place by position.
class TestPresetListModel : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void rolesCarryThePresetAndWhetherItIsHeld()
    {
        PresetListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setPresets(PressurePreset::defaults());
        model.setActiveIndex(1);
        QCOMPARE(model.rowCount(), 4);
        const QHash<int, QByteArray> roles = model.roleNames();
        QCOMPARE(roles.value(PresetListModel::PresetRole), QByteArray("preset"));
        QCOMPARE(roles.value(PresetListModel::IsActiveRole), QByteArray("isActive"));
        QCOMPARE(model.data(model.index(2), PresetListModel::PresetRole).value<PressurePreset>(),
                 PressurePreset::defaults().at(2));
        QCOMPARE(model.data(model.index(1), PresetListModel::IsActiveRole).toBool(), true);
        QCOMPARE(model.data(model.index(0), PresetListModel::IsActiveRole).toBool(), false);
        // A role the model doesn't provide gives an invalid QVariant, not an empty text or a
        // preset.
        QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
    }

    void update_data()
    {
        QTest::addColumn<QList<PressurePreset>>("next");
        QTest::addColumn<QList<int>>("changed");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed");

        const QList<PressurePreset> defaults = PressurePreset::defaults();
        // Setting an equal list must emit nothing at all.
        QTest::newRow("same list") << defaults << QList<int>{} << 0 << 0;
        QTest::newRow("one row edited") << withName(defaults, 2, QStringLiteral("Pálya")) << QList<int>{2} << 0 << 0;
        // Rows 1 and 2 lie between the edits and must not be reported, so one range from 0 to 3
        // would fail.
        QTest::newRow("two rows edited") << withName(withName(defaults, 0, QStringLiteral("A")), 3, QStringLiteral("D"))
                                         << QList<int>{0, 3} << 0 << 0;
        // Dropping the last preset is a removal of one row; the three that stay are not reported
        // as changed.
        QTest::newRow("shorter list") << defaults.mid(0, 3) << QList<int>{} << 0 << 1;
        QTest::newRow("longer list") << (defaults + QList<PressurePreset>{{4, QStringLiteral("E"), 1, 1}})
                                     << QList<int>{} << 1 << 0;
        // Even emptying the list goes through row removal and not a reset.
        QTest::newRow("empty list") << QList<PressurePreset>{} << QList<int>{} << 0 << 4;
    }

    void update()
    {
        QFETCH(QList<PressurePreset>, next);
        QFETCH(QList<int>, changed);
        QFETCH(int, inserted);
        QFETCH(int, removed);
        PresetListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setPresets(PressurePreset::defaults());
        // The spies come after the first fill, whose inserted rows would otherwise be counted.
        QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy rowsInserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy rowsRemoved(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        model.setPresets(next);

        QCOMPARE(changedRows(dataChanged), changed);
        // The signal carries the parent, the first row and the last row, so the count is last -
        // first + 1. For the longer list that is 4 - 4 + 1 = 1; with no signal it is 0.
        QCOMPARE(rowsInserted.isEmpty() ? 0 : rowsInserted.at(0).at(2).toInt() - rowsInserted.at(0).at(1).toInt() + 1,
                 inserted);
        // The same sum for removal: emptying the list takes out rows 0 to 3, and 3 - 0 + 1 = 4.
        QCOMPARE(rowsRemoved.isEmpty() ? 0 : rowsRemoved.at(0).at(2).toInt() - rowsRemoved.at(0).at(1).toInt() + 1,
                 removed);
        // A reset would make views throw away and rebuild their cards, along with any edit in
        // progress.
        QCOMPARE(reset.count(), 0);
        QCOMPARE(model.presets(), next);
    }

    void activeIndex_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QList<int>>("changed");

        QTest::newRow("none to slot 1") << -1 << 1 << QList<int>{1};
        // Moving the mark changes two rows: the one that loses it and the one that gains it.
        QTest::newRow("slot 1 to slot 3") << 1 << 3 << QList<int>{1, 3};
        QTest::newRow("slot 3 to none") << 3 << -1 << QList<int>{3};
        QTest::newRow("unchanged") << 2 << 2 << QList<int>{};
        // An index past the four rows is accepted; no row is marked and nothing is signalled.
        QTest::newRow("beyond the list") << -1 << 9 << QList<int>{};
    }

    void activeIndex()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QList<int>, changed);
        PresetListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setPresets(PressurePreset::defaults());
        model.setActiveIndex(before);
        QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);

        model.setActiveIndex(after);

        QCOMPARE(changedRows(dataChanged), changed);
        // The role list names the mark alone, so a view has no reason to read the presets again
        // when just the held row moves.
        for (const QList<QVariant> &arguments : dataChanged)
            QCOMPARE(arguments.at(2).value<QList<int>>(), QList<int>{PresetListModel::IsActiveRole});
        // Looks at all rows, which also proves that no second row is marked. For -1 and 9 no row
        // equals the index, so all must be false.
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.data(model.index(row), PresetListModel::IsActiveRole).toBool(), row == after);
    }
};

QTEST_APPLESS_MAIN(TestPresetListModel)
#include "tst_PresetListModel.moc"
