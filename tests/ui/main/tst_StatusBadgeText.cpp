/*
 * Checks the text, tone and pulsing of the badge for each connection state in the table. Only the
 * authenticated rows show the device name, shortened by a fixed prefix; the other states have a
 * fixed text whatever the name is. One table feeds one test, which passes the state to three
 * separate functions.
 */
#include "StrictWarnings.h"
#include "ui/main/StatusBadgeText.h"
#include "ui/theme/AppTheme.h"

#include <QTest>

class tst_StatusBadgeText : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void badge_data()
    {
        QTest::addColumn<BleConnectionState>("state");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<AppTheme::Tone>("tone");
        QTest::addColumn<bool>("pulses");
        using S = BleConnectionState;
        using T = AppTheme::Tone;
        // Given to the states with fixed text as well, to show that the name does not leak into
        // them.
        const QString name = QStringLiteral("Zarvek Air Ride 01");
        QTest::newRow("disconnected") << S::disconnected << name << "OFFLINE" << T::Idle << false;
        QTest::newRow("scanning") << S::scanning << name << "KERESÉS" << T::Searching << false;
        QTest::newRow("connecting") << S::connecting << name << "CSATL..." << T::Info << false;
        // Connected but not yet authenticated looks the same as connecting; only a completed login
        // turns the tone to Good and starts the pulse.
        QTest::newRow("connected") << S::connected << name << "CSATL..." << T::Info << false;
        QTest::newRow("authenticating") << S::authenticating << name << "PIN..." << T::Pending << false;
        QTest::newRow("error") << S::error << name << "HIBA" << T::Error << false;
        // The prefix includes its trailing blank, so just "01" remains.
        QTest::newRow("authenticated, prefix removed") << S::authenticated << name << "01" << T::Good << true;
        // Removing the prefix leaves nothing here, and the badge falls back to the same text as
        // for an empty name.
        QTest::newRow("only the prefix") << S::authenticated << "Zarvek Air Ride "
                                         << "AKTÍV" << T::Good << true;
        // Without the trailing blank the prefix does not match, so the name is shown whole.
        QTest::newRow("prefix without its blank stays") << S::authenticated << "Zarvek Air Ride"
                                                        << "Zarvek Air Ride" << T::Good << true;
        QTest::newRow("empty name") << S::authenticated << ""
                                    << "AKTÍV" << T::Good << true;
        QTest::newRow("other name unchanged") << S::authenticated << "Garage"
                                              << "Garage" << T::Good << true;
        // The prefix is removed wherever it occurs, not just at the start: "A " and "B" are left
        // and join to "A B".
        QTest::newRow("every occurrence") << S::authenticated << "Zarvek Air Ride A Zarvek Air Ride B"
                                          << "A B" << T::Good << true;
    }
    void badge()
    {
        QFETCH(BleConnectionState, state);
        QFETCH(QString, deviceName);
        QFETCH(QString, text);
        QFETCH(AppTheme::Tone, tone);
        QFETCH(bool, pulses);
        // The name matters only for the text; tone and pulse depend on the state alone.
        QCOMPARE(StatusBadgeText::text(state, deviceName), text);
        QCOMPARE(StatusBadgeText::tone(state), tone);
        QCOMPARE(StatusBadgeText::pulses(state), pulses);
    }
};

QTEST_GUILESS_MAIN(tst_StatusBadgeText)
#include "tst_StatusBadgeText.moc"
