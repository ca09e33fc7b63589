/*
 * Checks the texts and tones shown on a saved controller's card and in the search notice, as plain
 * functions of their inputs with no view involved. Each test is a pair: the slot ending in `_data`
 * fills a table, and Qt Test then runs the slot of the same name once per row. QFETCH finds a
 * column by its name as text, so a column and the variable fetching it have to be renamed
 * together. The tests share no state, so their order does not matter.
 */
#include "StrictWarnings.h"
#include "ui/menu/saveddevices/SavedDevicesText.h"
#include "ui/theme/AppTheme.h"

#include <QTest>

class tst_SavedDevicesText : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each table row, not just once per test function.
    void init() { failOnAnyWarning(); }

    void isActive_data()
    {
        QTest::addColumn<bool>("hasActive");
        QTest::addColumn<QString>("activeId");
        QTest::addColumn<BleConnectionState>("state");
        QTest::addColumn<bool>("active");
        using S = BleConnectionState;
        // Has to equal the literal that isActive() passes as the card's own id; changing only one
        // of them would break the two rows that expect true.
        const QString id = QStringLiteral("A1");
        QTest::newRow("logged in") << true << id << S::authenticated << true;
        // A live connection counts as active even before login, yet the authenticating state below
        // does not.
        QTest::newRow("connected, not yet logged in") << true << id << S::connected << true;
        QTest::newRow("connecting") << true << id << S::connecting << false;
        QTest::newRow("authenticating") << true << id << S::authenticating << false;
        QTest::newRow("disconnected") << true << id << S::disconnected << false;
        QTest::newRow("scanning") << true << id << S::scanning << false;
        QTest::newRow("error") << true << id << S::error << false;
        QTest::newRow("another controller is active") << true << "B2" << S::authenticated << false;
        QTest::newRow("no active controller") << false << "" << S::authenticated << false;
        // Differs from the row above only in hasActive: there the optional is empty, here it holds
        // an empty string. Neither matches "A1".
        QTest::newRow("empty active id is still another id") << true << "" << S::authenticated << false;
        QTest::newRow("ids compare exactly") << true << "a1" << S::authenticated << false;
    }
    void isActive()
    {
        QFETCH(bool, hasActive);
        QFETCH(QString, activeId);
        QFETCH(BleConnectionState, state);
        QFETCH(bool, active);
        // The table carries the optional as a flag plus a string. The explicit std::optional is
        // needed because QString and std::nullopt have no common type for the conditional
        // operator.
        const std::optional<QString> activeDeviceId = hasActive ? std::optional<QString>(activeId) : std::nullopt;
        QCOMPARE(SavedDevicesText::isActive(QStringLiteral("A1"), activeDeviceId, state), active);
    }

    void card_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("label");
        QTest::addColumn<AppTheme::Tone>("connect");
        QTest::addColumn<AppTheme::Tone>("card");
        QTest::newRow("active") << true << "LECSATLAKOZÁS" << AppTheme::Tone::Pending << AppTheme::Tone::Good;
        QTest::newRow("not active") << false << "CSATLAKOZÁS" << AppTheme::Tone::Info << AppTheme::Tone::Plain;
    }
    void card()
    {
        QFETCH(bool, active);
        QFETCH(QString, label);
        QFETCH(AppTheme::Tone, connect);
        QFETCH(AppTheme::Tone, card);
        // One flag drives all three, so a card cannot offer to disconnect while wearing the
        // colours of an inactive one.
        QCOMPARE(SavedDevicesText::connectLabel(active), label);
        QCOMPARE(SavedDevicesText::connectTone(active), connect);
        QCOMPARE(SavedDevicesText::cardTone(active), card);
    }

    void carLine_data()
    {
        QTest::addColumn<QString>("carName");
        QTest::addColumn<QString>("line");
        QTest::newRow("default") << "AIR RIDE"
                                 << "Autó: AIR RIDE";
        QTest::newRow("empty keeps the caption") << ""
                                                 << "Autó: ";
        // The name is neither trimmed nor escaped: its two leading spaces follow the caption's own
        // space, which makes three after the colon, and the trailing space stays.
        QTest::newRow("verbatim") << "  Audi \"A4\" "
                                  << "Autó:   Audi \"A4\" ";
    }
    void carLine()
    {
        QFETCH(QString, carName);
        QFETCH(QString, line);
        QCOMPARE(SavedDevicesText::carLine(carName), line);
    }

    void searchNotice_data()
    {
        QTest::addColumn<QString>("sought");
        QTest::addColumn<QString>("notFound");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<AppTheme::Tone>("tone");
        const QString a = QStringLiteral("Zarvek Air Ride 01");
        const QString b = QStringLiteral("Zarvek Air Ride 02");
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "" << AppTheme::Tone::Pending;
        QTest::newRow("looking") << b << ""
                                 << "„Zarvek Air Ride 02” keresése…" << AppTheme::Tone::Searching;
        QTest::newRow("not found") << "" << b
                                   << "„Zarvek Air Ride 02” nincs a közelben vagy ki van kapcsolva. Próbáld újra!"
                                   << AppTheme::Tone::Pending;
        // Both names are set, as when a new search starts after a failed one; the running search
        // hides the old failure.
        QTest::newRow("looking again wins") << a << b << "„Zarvek Air Ride 01” keresése…" << AppTheme::Tone::Searching;
    }
    void searchNotice()
    {
        QFETCH(QString, sought);
        QFETCH(QString, notFound);
        QFETCH(QString, notice);
        QFETCH(AppTheme::Tone, tone);
        QCOMPARE(SavedDevicesText::searchNotice(sought, notFound), notice);
        // The tone depends only on whether something is being sought, so the empty notice and the
        // "not found" notice share Pending.
        QCOMPARE(SavedDevicesText::searchNoticeTone(!sought.isEmpty()), tone);
    }
};

QTEST_GUILESS_MAIN(tst_SavedDevicesText)
#include "tst_SavedDevicesText.moc"
