/*
 * Drives the auto-hold section the way its view would and checks both directions of its traffic.
 * Switching and saving go through the view model to the simulated controller, where written()
 * reads the commands back; pressures and hold states come in as lines sent by notify() and show up
 * as texts, tones and the active row of the preset model. The tests advance the rig between acting
 * and checking, because commands and answers take time on it. A row counts as held when its
 * targets match those of the running hold, which several tests here pin down.
 */
#include "AppRig.h"
#include "StrictWarnings.h"
#include "app/LoginFlow.h"
#include "link/BleManager.h"
#include "ui/menu/autohold/AutoHoldSection.h"
#include "ui/menu/autohold/PresetEditor.h"
#include "ui/theme/AppTheme.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The section's state and actions over a view model whose link talks to a simulated controller.
class TestAutoHoldSection : public QObject
{
    Q_OBJECT

    /// Paired with controller 0 and logged in, its login follow-ups written.
    bool logIn()
    {
        const bool loggedIn = m_rig->logIn();
        // Drops the commands of the login itself, so that tests can compare the whole list with
        // exactly what they caused.
        m_rig->clearWrittenCommands(0);
        return loggedIn;
    }

    /// The controller sends \a line; short of its next reading, which would overwrite a "P:" line.
    void notify(const QString &line)
    {
        m_rig->peripheral(0).notify(line.toUtf8());
        m_rig->advance(AppRig::kNotifyTime + 5);
    }

    QStringList written() const { return m_rig->writtenCommands(0); }

private slots:
    void init()
    {
        failOnAnyWarning();
        m_rig = std::make_unique<AppRig>();
        m_section = std::make_unique<AutoHoldSection>();
        // The section starts without a controller; tests that need one call logIn() themselves.
        m_section->setViewModel(m_rig->viewModelPointer());
    }

    void cleanup()
    {
        // The section goes before the rig whose view model it points to;
        // viewModelGone_leavesTheLastState covers the opposite order.
        m_section.reset();
        m_rig.reset();
    }

    void withoutController_listsTheDefaultsAndCannotSwitch()
    {
        QCOMPARE(m_section->canUse(), false);
        QCOMPARE(m_section->presetModel()->presets(), PressurePreset::defaults());
        QCOMPARE(m_section->liveValueTexts(), QStringList({"--.-", "--.-", "--.-"}));
        QCOMPARE(m_section->liveValueTone(), AppTheme::Tone::Disabled);
        QCOMPARE(m_section->unitTexts(), QStringList({"PSI", "PSI", "PSI"}));
        QCOMPARE(m_section->statusText(), QStringLiteral("Nyomástartás kikapcsolva"));
        QCOMPARE(m_section->holdActive(), false);

        // A save without an active controller stores nothing.
        m_section->savePreset(0, PressurePreset{0, QStringLiteral("Új"), 10, 10});
        // Gives a wrongly accepted save time to reach the model before the presets are compared
        // again.
        m_rig->advance(100);
        QCOMPARE(m_section->presetModel()->presets(), PressurePreset::defaults());
    }

    void loggedIn_showsTheLivePressures()
    {
        QVERIFY(logIn());
        QCOMPARE(m_section->canUse(), true);
        // Covers the display rules in one line: 12.34 becomes 12.3, the negative reading -3 is
        // shown as 0.0, and 88.06 rounds up to 88.1.
        notify(QStringLiteral("P:12.34,-3,88.06"));
        QCOMPARE(m_section->liveValueTexts(), QStringList({"12.3", "0.0", "88.1"}));
        QCOMPARE(m_section->liveValueTone(), AppTheme::Tone::Info);
    }

    void connectedButNotLoggedIn_cannotSwitch()
    {
        QVERIFY(logIn());
        // The link stays connected while a refused PIN waits for another.
        m_rig->viewModel().bleManager()->authenticate(QStringLiteral("0000"));
        m_rig->advance(500);
        QVERIFY(!m_rig->viewModel().link().authenticated());
        QVERIFY(m_rig->viewModel().hasActiveDevice());
        // The controller is still the active device here, so this shows that use depends on being
        // logged in, not on being connected.
        QCOMPARE(m_section->canUse(), false);
        QCOMPARE(m_section->liveValueTexts(), QStringList({"--.-", "--.-", "--.-"}));
    }

    void switchOn_holdsTheStoredTargetsAndMarksThePreset()
    {
        QVERIFY(logIn());
        QSignalSpy rowsChanged(m_section->presetModel(), &QAbstractItemModel::dataChanged);
        m_section->setPresetHold(3, true);
        m_rig->advance(500);

        // Slot 3 is the fourth default, with targets of 30 front and 25 rear. They are sent with
        // one decimal, while the unit texts below show them without one.
        QCOMPARE(written(), QStringList({"HOLD:30.0,25.0"}));
        QCOMPARE(m_section->holdActive(), true);
        QCOMPARE(m_section->presetModel()->activeIndex(), 3);
        QCOMPARE(m_section->statusText(), QStringLiteral("Nyomástartás AKTÍV: 4. ÉRTÉK"));
        QCOMPARE(m_section->statusTone(), AppTheme::Tone::Good);
        QCOMPARE(m_section->holdTone(), AppTheme::Tone::Good);
        QCOMPARE(m_section->unitTexts(), QStringList({"cél: 30", "PSI", "cél: 25"}));
        const int held = int(AppTheme::Tone::Good);
        // The first and last positions carry the front and rear targets and take the held tone;
        // the middle one has no target, so it keeps its unit and the idle tone.
        QCOMPARE(m_section->unitTones(), QVariantList({held, int(AppTheme::Tone::Idle), held}));
        // Only the held row changed; the rows' presets were left alone.
        QCOMPARE(rowsChanged.count(), 1);
        QCOMPARE(rowsChanged.at(0).at(0).toModelIndex().row(), 3);

        // Without this the list would still hold the command that switched the hold on, and the
        // comparison with HOLD:OFF alone would fail.
        m_rig->clearWrittenCommands(0);
        m_section->setPresetHold(3, false);
        m_rig->advance(500);
        QCOMPARE(written(), QStringList({"HOLD:OFF"}));
        QCOMPARE(m_section->holdActive(), false);
        QCOMPARE(m_section->presetModel()->activeIndex(), -1);
        QCOMPARE(m_section->statusText(), QStringLiteral("Nyomástartás kikapcsolva"));
        QCOMPARE(m_section->unitTexts(), QStringList({"PSI", "PSI", "PSI"}));
    }

    void turnOff_queuesHoldOff()
    {
        QVERIFY(logIn());
        m_section->setPresetHold(0, true);
        m_rig->advance(500);
        QVERIFY(m_section->holdActive());
        m_rig->clearWrittenCommands(0);
        m_section->turnHoldOff();
        m_rig->advance(500);
        QCOMPARE(written(), QStringList({"HOLD:OFF"}));
        QVERIFY(!m_section->holdActive());
    }

    void customTargets_nameNoPreset()
    {
        QVERIFY(logIn());
        // The hold is reported by the controller without any switch pressed here. No preset has
        // the targets 61 and 49, so the hold is active while the active index is -1, and the unit
        // texts still show the targets.
        notify(QStringLiteral("H:1,61.0,49.0"));
        QCOMPARE(m_section->presetModel()->activeIndex(), -1);
        QCOMPARE(m_section->statusText(), QStringLiteral("Nyomástartás AKTÍV: egyedi érték"));
        QCOMPARE(m_section->unitTexts(), QStringList({"cél: 61", "PSI", "cél: 49"}));
    }

    void controllerStopsTheHold_showsTheWarning()
    {
        QVERIFY(logIn());
        m_section->setPresetHold(0, true);
        m_rig->advance(500);
        // Ends the hold like a switch-off does, but with a warning in place of the plain off text,
        // so the two endings must stay distinguishable.
        notify(QStringLiteral("H:E"));
        QCOMPARE(m_section->holdActive(), false);
        QCOMPARE(m_section->presetModel()->activeIndex(), -1);
        QCOMPARE(m_section->statusText(),
                 QStringLiteral("⚠ A nyomástartást az eszköz leállította (időtúllépés, vagy túlzott nyomáseltérés)."));
        QCOMPARE(m_section->statusTone(), AppTheme::Tone::Error);
    }

    void equalPresets_theLowerSlotIsHeld()
    {
        QVERIFY(logIn());
        // Gives slot 2 the same targets as slot 0. The controller's line carries targets and no
        // slot, so both rows match 65 and 52, and the lower index has to win.
        m_section->savePreset(2, PressurePreset{2, QStringLiteral("Másolat"), 65, 52});
        m_rig->advance(100);
        notify(QStringLiteral("H:1,65.0,52.0"));
        QCOMPARE(m_section->presetModel()->activeIndex(), 0);
        QCOMPARE(m_section->statusText(), QStringLiteral("Nyomástartás AKTÍV: 1. ÉRTÉK"));
    }

    void save_changesOnlyThatRowWithTheSlotAsId()
    {
        QVERIFY(logIn());
        QSignalSpy rowsChanged(m_section->presetModel(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(m_section->presetModel(), &QAbstractItemModel::modelReset);
        // The preset carries id 9 but is saved to slot 2; the stored copy must take the slot as
        // its id.
        m_section->savePreset(2, PressurePreset{9, QStringLiteral("Pálya"), 45.5f, 38});
        m_rig->advance(100);

        const PressurePreset stored{2, QStringLiteral("Pálya"), 45.5f, 38};
        QCOMPARE(m_section->presetModel()->presets().at(2), stored);
        QCOMPARE(m_rig->viewModel().activeDeviceRecord().presets.at(2), stored);
        QCOMPARE(rowsChanged.count(), 1);
        QCOMPARE(rowsChanged.at(0).at(0).toModelIndex().row(), 2);
        // One dataChanged for row 2 and no reset: a reset would make views rebuild all their rows,
        // including cards that are being edited.
        QCOMPARE(reset.count(), 0);
        // Saving a preset that is not held sends nothing.
        QCOMPARE(written(), QStringList());
    }

    void saveOfTheHeldPreset_sendsTheNewTargets()
    {
        QVERIFY(logIn());
        m_section->setPresetHold(1, true);
        m_rig->advance(500);
        m_rig->clearWrittenCommands(0);
        m_section->savePreset(1, PressurePreset{1, QStringLiteral("Magas"), 82, 71.5f});
        m_rig->advance(500);
        // The new targets go out as a single HOLD command, with no HOLD:OFF before it, and the row
        // stays active because the hold now matches the changed preset.
        QCOMPARE(written(), QStringList({"HOLD:82.0,71.5"}));
        QCOMPARE(m_section->presetModel()->activeIndex(), 1);
        QCOMPARE(m_section->statusText(), QStringLiteral("Nyomástartás AKTÍV: Magas"));
    }

    // A card's save of a value with more decimals than are sent: the card
    // refills from the stored preset and is saved, its switch usable at once.
    void saveOfTwoDecimals_leavesTheCardSaved_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // 65.25 lies halfway between two tenths and is expected to end at 65.2, not 65.3; 80.04
        // loses its decimal altogether and shows as 80.
        QTest::newRow("65.25") << "65.25"
                               << "65.2";
        QTest::newRow("decimal comma") << "45,55"
                                       << "45.5";
        QTest::newRow("rounds to whole") << "80.04"
                                         << "80";
    }
    void saveOfTwoDecimals_leavesTheCardSaved()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QVERIFY(logIn());
        PresetEditor card;
        card.setIndex(0);
        // Enabled as for a logged-in controller, so that an unusable switch at the end could come
        // only from the card still being dirty.
        card.setEnabled(m_section->canUse());
        card.setPreset(m_section->presetModel()->presets().at(0));
        // Wires the card to the section for slot 0. The section is the context object, so the
        // connection ends with it.
        connect(&card, &PresetEditor::saveRequested, m_section.get(),
                [this](const PressurePreset &preset) { m_section->savePreset(0, preset); });
        card.setFrontText(typed);
        QVERIFY(card.isDirty());
        card.requestSave();
        m_rig->advance(100);
        // As the card's binding hands it the stored preset.
        card.setPreset(m_section->presetModel()->presets().at(0));
        QCOMPARE(card.frontText(), shown);
        // Holds only if the refilled text reads back as the stored value. If the preset kept 65.25
        // while the card showed 65.2, the card would stay dirty and its switch blocked.
        QVERIFY(!card.isDirty());
        QVERIFY(card.switchEnabled());
    }

    void viewModelGone_leavesTheLastState()
    {
        QVERIFY(logIn());
        QSignalSpy changed(m_section.get(), &AutoHoldSection::stateChanged);
        // Destroys the view model while the section lives on. The section must then report a null
        // view model, and the calls below must do nothing rather than reach the old object.
        m_rig.reset();
        QCOMPARE(m_section->viewModel(), nullptr);
        m_section->turnHoldOff();
        m_section->setPresetHold(0, true);
        // No signal may come, so a view keeps showing the last state while the app is being taken
        // down.
        QCOMPARE(changed.count(), 0);
    }

private:
    // Declared before the section so that it is destroyed after it.
    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<AutoHoldSection> m_section;
};

QTEST_MAIN(TestAutoHoldSection)
#include "tst_AutoHoldSection.moc"
