/*
 * Tests the editor behind one preset card on its own, without a view model or link. A stored
 * preset goes in through setPreset(), typing is imitated with the text setters, and the results
 * are read as derived properties and as the two request signals. Being dirty, meaning that the
 * fields differ from the preset last given, blocks the switch; being invalid blocks the save. A
 * save request leaves the editor dirty until the stored preset is handed back, so the owner has to
 * complete that round trip.
 */
#include "StrictWarnings.h"
#include "ui/menu/autohold/PresetEditor.h"
#include "ui/menu/autohold/PresetPsiText.h"
#include "ui/theme/AppTheme.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Whole pressures, so the fields fill with "65" and "52" without a decimal; the rows below build
// on these values.
const PressurePreset kStored{0, QStringLiteral("Utazó"), 65.0f, 52.0f};
} // namespace

// One preset card's editing state: filling, validity, dirtiness, save and switch.
class TestPresetEditor : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void fillsFromTheFirstPreset()
    {
        PresetEditor editor;
        // Before a preset is given the fields are empty, not filled with zeros or a default.
        QCOMPARE(editor.name(), QString());
        QCOMPARE(editor.frontText(), QString());
        editor.setPreset(PressurePreset{1, QStringLiteral("Parkoló"), 65.5f, 20.0f});
        QCOMPARE(editor.name(), QStringLiteral("Parkoló"));
        QCOMPARE(editor.frontText(), QStringLiteral("65.5"));
        QCOMPARE(editor.rearText(), QStringLiteral("20"));
        QVERIFY(!editor.isDirty());
    }

    void refill_data()
    {
        QTest::addColumn<PressurePreset>("next");
        QTest::addColumn<bool>("refilled");

        // Handing over an equal preset again must not wipe what the user is typing.
        QTest::newRow("same preset keeps the edit") << kStored << false;
        QTest::newRow("new name") << PressurePreset{0, QStringLiteral("Más"), 65.0f, 52.0f} << true;
        QTest::newRow("new front") << PressurePreset{0, kStored.name, 66.0f, 52.0f} << true;
        QTest::newRow("new rear") << PressurePreset{0, kStored.name, 65.0f, 50.0f} << true;
        // The id takes part in the comparison, so a preset that differs in nothing else still
        // replaces the edit.
        QTest::newRow("new id only") << PressurePreset{3, kStored.name, 65.0f, 52.0f} << true;
    }

    void refill()
    {
        QFETCH(PressurePreset, next);
        QFETCH(bool, refilled);
        PresetEditor editor;
        editor.setPreset(kStored);
        editor.setEditingName(true);
        editor.setName(QStringLiteral("gépelt"));
        editor.setFrontText(QStringLiteral("70"));
        // Text that is no number is kept as typed; the editor holds the raw text and does not
        // correct it.
        editor.setRearText(QStringLiteral("x"));
        // Attached after the edits, so it counts the refill alone: one change from "70" to the new
        // text, or none when the edit is kept.
        QSignalSpy frontChanged(&editor, &PresetEditor::frontTextChanged);

        editor.setPreset(next);

        QCOMPARE(editor.name(), refilled ? next.name : QStringLiteral("gépelt"));
        QCOMPARE(editor.frontText(), refilled ? PresetPsiText::format(next.frontPsi) : QStringLiteral("70"));
        QCOMPARE(editor.rearText(), refilled ? PresetPsiText::format(next.rearPsi) : QStringLiteral("x"));
        QCOMPARE(frontChanged.count(), refilled ? 1 : 0);
        QCOMPARE(editor.isDirty(), !refilled);
        // The name editor stays open either way.
        QVERIFY(editor.editingName());
    }

    void validAndDirty_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("rear");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("dirty");

        QTest::newRow("as stored") << "Utazó"
                                   << "65"
                                   << "52" << true << false;
        // Pressures are compared as numbers: "65.0" equals 65, and " 52,0 " is read as 52 despite
        // the spaces and the decimal comma, so nothing is dirty.
        QTest::newRow("same value written otherwise") << "Utazó"
                                                      << "65.0"
                                                      << " 52,0 " << true << false;
        // The name is compared as typed, so one trailing space makes the card dirty, although a
        // save would trim it.
        QTest::newRow("trailing space in the name") << "Utazó "
                                                    << "65"
                                                    << "52" << true << true;
        QTest::newRow("new front") << "Utazó"
                                   << "45,5"
                                   << "52" << true << true;
        // Both ends of the range, 0 and 200, are valid; the next two rows lie just outside it with
        // 200.1 and -1.
        QTest::newRow("top of range") << "Utazó"
                                      << "200"
                                      << "0" << true << true;
        QTest::newRow("above range") << "Utazó"
                                     << "200.1"
                                     << "52" << false << true;
        QTest::newRow("below range") << "Utazó"
                                     << "65"
                                     << "-1" << false << true;
        // Text that cannot be read as a pressure is both invalid and dirty, so neither the save
        // nor the switch can be used.
        QTest::newRow("unreadable") << "Utazó"
                                    << "abc"
                                    << "52" << false << true;
        QTest::newRow("empty rear") << "Utazó"
                                    << "65"
                                    << "" << false << true;
        QTest::newRow("two separators") << "Utazó"
                                        << "45,5,0"
                                        << "52" << false << true;
        QTest::newRow("empty name") << ""
                                    << "65"
                                    << "52" << false << true;
        // Spaces and a tab trim down to nothing, so the name counts as empty.
        QTest::newRow("blank name") << "  \t"
                                    << "65"
                                    << "52" << false << true;
    }

    void validAndDirty()
    {
        QFETCH(QString, name);
        QFETCH(QString, front);
        QFETCH(QString, rear);
        QFETCH(bool, valid);
        QFETCH(bool, dirty);
        PresetEditor editor;
        editor.setPreset(kStored);
        // With the card enabled, dirtiness is the one thing left that can block the switch, which
        // the check on switchEnabled() relies on.
        editor.setEnabled(true);
        editor.setName(name);
        editor.setFrontText(front);
        editor.setRearText(rear);

        QCOMPARE(editor.isValid(), valid);
        QCOMPARE(editor.isDirty(), dirty);
        // A preset can be taken from the fields exactly when they are valid, so a caller can test
        // the optional instead of asking twice.
        QCOMPARE(editor.editedPreset().has_value(), valid);
        // The save tone follows validity, not dirtiness: the "as stored" row expects Pending
        // although there is nothing to save.
        QCOMPARE(editor.saveTone(), valid ? AppTheme::Tone::Pending : AppTheme::Tone::Disabled);
        QCOMPARE(editor.switchEnabled(), !dirty);
        if (dirty)
            QCOMPARE(editor.switchText(), QStringLiteral("Mentsd el előbb a módosítást"));
    }

    void save_storesTheSlotAsIdAndTheTrimmedName()
    {
        PresetEditor editor;
        editor.setIndex(2);
        // The id 7 differs from the card's index 2 on purpose, to show which of them ends up in
        // the saved preset.
        editor.setPreset(PressurePreset{7, QStringLiteral("Régi"), 40.0f, 30.0f});
        editor.setName(QStringLiteral("  Pálya "));
        editor.setFrontText(QStringLiteral("45,5"));
        editor.setRearText(QStringLiteral("38"));
        QSignalSpy saved(&editor, &PresetEditor::saveRequested);

        editor.requestSave();

        QCOMPARE(saved.count(), 1);
        const PressurePreset preset = saved.at(0).at(0).value<PressurePreset>();
        // The name comes out trimmed, "45,5" as 45.5, and the id as the card's index. The extra
        // parentheses are needed because the macro would otherwise split its arguments at the
        // commas inside the braces.
        QCOMPARE(preset, (PressurePreset{2, QStringLiteral("Pálya"), 45.5f, 38.0f}));
        // Nothing changes until the stored preset comes back.
        QVERIFY(editor.isDirty());
    }

    void save_doesNothingWhileInvalid()
    {
        PresetEditor editor;
        editor.setPreset(kStored);
        // 250 is above the upper limit of 200, while the name and the rear pressure stay valid.
        editor.setFrontText(QStringLiteral("250"));
        QSignalSpy saved(&editor, &PresetEditor::saveRequested);
        editor.requestSave();
        QCOMPARE(saved.count(), 0);
    }

    void toggle_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("switchEnabled");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");

        const QString on = QStringLiteral("BEKAPCSOLVA – érintsd meg a kikapcsoláshoz");
        const QString off = QStringLiteral("KIKAPCSOLVA – érintsd meg a bekapcsoláshoz");
        const QString saveFirst = QStringLiteral("Mentsd el előbb a módosítást");
        QTest::newRow("off, usable") << true << false << false << true << off << "power.circle";
        QTest::newRow("on, usable") << true << true << false << true << on << "power.circle.fill";
        // Without a login the text and icon still tell the hold state; only the switch itself is
        // blocked.
        QTest::newRow("off, not logged in") << false << false << false << false << off << "power.circle";
        // The icon keeps showing the hold while the text asks for a save first. In the next row
        // that request also takes precedence over the missing login.
        QTest::newRow("on, edited") << true << true << true << false << saveFirst << "power.circle.fill";
        QTest::newRow("off, edited, not logged in") << false << false << true << false << saveFirst << "power.circle";
    }

    void toggle()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, active);
        QFETCH(bool, dirty);
        QFETCH(bool, switchEnabled);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        PresetEditor editor;
        editor.setPreset(kStored);
        editor.setEnabled(enabled);
        editor.setIsActive(active);
        if (dirty)
            editor.setFrontText(QStringLiteral("66"));
        QSignalSpy toggled(&editor, &PresetEditor::toggleRequested);

        QCOMPARE(editor.switchEnabled(), switchEnabled);
        QCOMPARE(editor.switchText(), text);
        QCOMPARE(editor.switchIcon(), icon);
        // Called even when the switch is blocked, since the editor itself must refuse then and not
        // rely on the view to disable the button.
        editor.requestToggle();

        QCOMPARE(toggled.count(), switchEnabled ? 1 : 0);
        // The signal carries the state being asked for, not the current one: an active card sends
        // false.
        if (switchEnabled)
            QCOMPARE(toggled.at(0).at(0).toBool(), !active);
    }

    void activeStyling_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<AppTheme::Tone>("tone");
        QTest::addColumn<qreal>("frameBorderWidth");

        QTest::newRow("active") << true << AppTheme::Tone::Good << 1.5;
        QTest::newRow("inactive") << false << AppTheme::Tone::Plain << 1.0;
    }

    void activeStyling()
    {
        QFETCH(bool, active);
        PresetEditor editor;
        editor.setIsActive(active);
        // QTEST compares with the named column of the current row, so these columns need no
        // QFETCH.
        QTEST(editor.activeTone(), "tone");
        QTEST(editor.frameBorderWidth(), "frameBorderWidth");
    }

    void badgeCountsFromOne_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("badge");
        // The index counts from 0 and the badge from 1, so index 0 shows "#1" and index 3 shows
        // "#4".
        QTest::newRow("first") << 0 << "#1";
        QTest::newRow("fourth") << 3 << "#4";
    }

    void badgeCountsFromOne()
    {
        QFETCH(int, index);
        PresetEditor editor;
        editor.setIndex(index);
        QTEST(editor.badgeText(), "badge");
    }
};

// Runs without an application object, so nothing in these tests may depend on an event loop; the
// signals checked here have to arrive directly.
QTEST_APPLESS_MAIN(TestPresetEditor)
#include "tst_PresetEditor.moc"
