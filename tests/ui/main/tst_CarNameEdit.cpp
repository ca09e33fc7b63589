/*
 * Runs CarNameEdit first alone and then against a rig with one saved controller. The rig tests
 * seed the record, start the rig, let it settle and only then attach the view model. After a
 * change to the record they settle again before they compare.
 */
#include "AppRig.h"
#include "StrictWarnings.h"
#include "app/MainViewModel.h"
#include "model/DeviceStore.h"
#include "model/Records.h"
#include "ui/main/CarNameEdit.h"

#include <QSignalSpy>
#include <QTest>

// The car name's edit over the view model: what is shown, typed and restored.
class tst_CarNameEdit : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void shownInUpperCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Kombi"
                               << "KOMBI";
        // Covers letters outside ASCII, which have to change case as well.
        QTest::newRow("Hungarian letters") << "ő kis autó"
                                           << "Ő KIS AUTÓ";
        QTest::newRow("empty") << ""
                               << "";
    }
    void shownInUpperCase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        CarNameEdit edit;
        QSignalSpy changed(&edit, &CarNameEdit::inputChanged);
        edit.setInput(typed);
        // The input keeps its case; only the display name is in capitals.
        QCOMPARE(edit.input(), typed);
        QCOMPARE(edit.displayName(), shown);
        // The empty row expects a signal too, so emptying a fresh edit has to be announced like
        // other input.
        QCOMPARE(changed.count(), 1);
    }

    void followsTheActiveControllersRecord()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.start();
        rig.settle();
        CarNameEdit edit;
        edit.setViewModel(rig.viewModelPointer());
        // The record was seeded without a name, so it holds the default one.
        QCOMPARE(edit.input(), SavedDevice::kDefaultCarName);

        edit.startEdit();
        QVERIFY(edit.editing());
        edit.setInput(QStringLiteral("Kombi"));
        edit.save();
        QVERIFY(!edit.editing());
        rig.settle();
        // The record gets the name as typed, not in the capitals shown.
        QCOMPARE(rig.viewModel().activeCarName(), QStringLiteral("Kombi"));
        QCOMPARE(edit.displayName(), QStringLiteral("KOMBI"));
    }

    void escapeBringsBackTheNameShownBefore()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.start();
        rig.settle();
        CarNameEdit edit;
        edit.setViewModel(rig.viewModelPointer());

        edit.startEdit();
        edit.setInput(QStringLiteral("Kom"));
        edit.cancelEdit();
        QVERIFY(!edit.editing());
        QCOMPARE(edit.input(), SavedDevice::kDefaultCarName);

        // The record changing mid-edit replaces the typing and what Escape restores.
        edit.startEdit();
        edit.setInput(QStringLiteral("Kom"));
        // Goes past the edit, straight to the view model, while "Kom" is still unsaved.
        rig.viewModel().setCarName(QStringLiteral("Pickup"));
        rig.settle();
        QVERIFY(edit.editing());
        QCOMPARE(edit.input(), QStringLiteral("Pickup"));
        edit.setInput(QStringLiteral("Pick"));
        edit.cancelEdit();
        QCOMPARE(edit.input(), QStringLiteral("Pickup"));
        // The store still holds the name from setCarName(): neither the typing nor the cancel has
        // written to it.
        QCOMPARE(rig.viewModel().deviceStore()->savedDevices().value(0).carName, QStringLiteral("Pickup"));
    }
};

QTEST_MAIN(tst_CarNameEdit)
#include "tst_CarNameEdit.moc"
