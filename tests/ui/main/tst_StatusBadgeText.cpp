#include "StrictWarnings.h"
#include "app/theme/AppTheme.h"
#include "ui/main/StatusBadgeText.h"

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
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<bool>("pulses");
        using S = BleConnectionState;
        const QString name = QStringLiteral("Zarvek Air Ride 01");
        QTest::newRow("disconnected") << S::disconnected << name << "OFFLINE" << AppTheme::kTextSecondary << false;
        QTest::newRow("scanning") << S::scanning << name << "KERESÉS" << AppTheme::kNeonCyan << false;
        QTest::newRow("connecting") << S::connecting << name << "CSATL..." << AppTheme::kNeonBlue << false;
        QTest::newRow("connected") << S::connected << name << "CSATL..." << AppTheme::kNeonBlue << false;
        QTest::newRow("authenticating") << S::authenticating << name << "PIN..." << AppTheme::kAuthOrange << false;
        QTest::newRow("error") << S::error << name << "HIBA" << AppTheme::kNeonRed << false;
        QTest::newRow("authenticated, prefix removed") << S::authenticated << name << "01" << AppTheme::kNeonGreen
                                                       << true;
        QTest::newRow("only the prefix") << S::authenticated << "Zarvek Air Ride " << "AKTÍV"
                                         << AppTheme::kNeonGreen << true;
        QTest::newRow("prefix without its blank stays") << S::authenticated << "Zarvek Air Ride" << "Zarvek Air Ride"
                                                        << AppTheme::kNeonGreen << true;
        QTest::newRow("empty name") << S::authenticated << "" << "AKTÍV" << AppTheme::kNeonGreen << true;
        QTest::newRow("other name unchanged") << S::authenticated << "Garage" << "Garage" << AppTheme::kNeonGreen
                                              << true;
        QTest::newRow("every occurrence") << S::authenticated << "Zarvek Air Ride A Zarvek Air Ride B" << "A B"
                                          << AppTheme::kNeonGreen << true;
    }
    void badge()
    {
        QFETCH(BleConnectionState, state);
        QFETCH(QString, deviceName);
        QFETCH(QString, text);
        QFETCH(QRgb, colour);
        QFETCH(bool, pulses);
        QCOMPARE(StatusBadgeText::text(state, deviceName), text);
        QCOMPARE(StatusBadgeText::color(state).rgba(), colour);
        QCOMPARE(StatusBadgeText::pulses(state), pulses);
    }
};

QTEST_GUILESS_MAIN(tst_StatusBadgeText)
#include "tst_StatusBadgeText.moc"
