/*
 * Checks the SavedDevicesRules functions that decide whether a card is active and which texts and
 * tones it shows. They are called directly with plain values, so no model, view model or rig is
 * involved. Each _data slot lists inputs with their expected results, and the slot of the same
 * name is run once for every row.
 */
#include "StrictWarnings.h"
#include "ui/menu/saved/SavedDevicesRules.h"
#include "ui/theme/AppTheme.h"

#include <QTest>

class tst_SavedDevicesRules : public QObject
{
    Q_OBJECT

private slots:
    // Called before every data row too, so a warning in any of them counts.
    void init() { failOnAnyWarning(); }

    void isActive_data()
    {
        QTest::addColumn<bool>("hasActive");
        QTest::addColumn<QString>("activeId");
        QTest::addColumn<BleConnectionState>("state");
        QTest::addColumn<bool>("active");
        using S = BleConnectionState;
        // The same id as the literal in isActive(), which is the card being asked about. The two
        // must be changed together.
        const QString id = QStringLiteral("A1");
        QTest::newRow("logged in") << true << id << S::authenticated << true;
        // The card does not wait for the login: an established link is enough.
        QTest::newRow("connected, not yet logged in") << true << id << S::connected << true;
        QTest::newRow("connecting") << true << id << S::connecting << false;
        QTest::newRow("authenticating") << true << id << S::authenticating << false;
        QTest::newRow("disconnected") << true << id << S::disconnected << false;
        QTest::newRow("scanning") << true << id << S::scanning << false;
        QTest::newRow("error") << true << id << S::error << false;
        QTest::newRow("another controller is active") << true << "B2" << S::authenticated << false;
        // The state alone is not enough; without an active id no card may be active.
        QTest::newRow("no active controller") << false << "" << S::authenticated << false;
        QTest::newRow("empty active id is still another id") << true << "" << S::authenticated << false;
        // "a1" differs from "A1" only in case and must still count as another controller.
        QTest::newRow("ids compare exactly") << true << "a1" << S::authenticated << false;
    }
    void isActive()
    {
        QFETCH(bool, hasActive);
        QFETCH(QString, activeId);
        QFETCH(BleConnectionState, state);
        QFETCH(bool, active);
        // A QString column cannot tell "no id" from an empty id, so the hasActive column decides
        // between std::nullopt and the text.
        const std::optional<QString> activeDeviceId = hasActive ? std::optional<QString>(activeId) : std::nullopt;
        QCOMPARE(SavedDevicesRules::isActive(QStringLiteral("A1"), activeDeviceId, state), active);
    }

    void card_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("label");
        QTest::addColumn<AppTheme::Tone>("connect");
        QTest::addColumn<AppTheme::Tone>("card");
        // The label names what the button will do, not the present state, so an active card offers
        // to disconnect.
        QTest::newRow("active") << true << "LECSATLAKOZÁS" << AppTheme::Tone::Pending << AppTheme::Tone::Good;
        QTest::newRow("not active") << false << "CSATLAKOZÁS" << AppTheme::Tone::Info << AppTheme::Tone::Plain;
    }
    void card()
    {
        QFETCH(bool, active);
        QFETCH(QString, label);
        QFETCH(AppTheme::Tone, connect);
        QFETCH(AppTheme::Tone, card);
        QCOMPARE(SavedDevicesRules::connectLabel(active), label);
        QCOMPARE(SavedDevicesRules::connectTone(active), connect);
        QCOMPARE(SavedDevicesRules::cardTone(active), card);
    }

    void carLine_data()
    {
        QTest::addColumn<QString>("carName");
        QTest::addColumn<QString>("line");
        QTest::newRow("default") << "AIR RIDE"
                                 << "Autó: AIR RIDE";
        // The space after the colon stays even when no name follows.
        QTest::newRow("empty keeps the caption") << ""
                                                 << "Autó: ";
        // Nothing is trimmed or escaped: the three spaces after the colon are one from the caption
        // and two from the name, and the quotes and the last space are kept.
        QTest::newRow("verbatim") << "  Audi \"A4\" "
                                  << "Autó:   Audi \"A4\" ";
    }
    void carLine()
    {
        QFETCH(QString, carName);
        QFETCH(QString, line);
        QCOMPARE(SavedDevicesRules::carLine(carName), line);
    }
};

QTEST_GUILESS_MAIN(tst_SavedDevicesRules)
#include "tst_SavedDevicesRules.moc"
