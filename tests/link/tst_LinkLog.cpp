// The link's log (airride.link): a lost connection is a warning, and no line
// at any level ever holds a PIN, the master password or a login's argument.

#include "LinkHarness.h"
#include "StrictWarnings.h"
#include "link/CommandFormat.h"

#include <QLoggingCategory>
#include <QRegularExpression>

namespace {

// A message handler is a plain function without an object to work on, so the running test's list
// and the handler to call next are held in globals.
QStringList *g_lines = nullptr;
QtMessageHandler g_previous = nullptr;

void recordAndPass(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Without a list set, the message is still passed on, just not recorded.
    if (g_lines)
        g_lines->append(QLatin1String(context.category) + QStringLiteral(": ") + message);
    // Qt Test's own handler must still see the message, or expected warnings would not be ticked
    // off.
    g_previous(type, context, message);
}

} // namespace

class tst_LinkLog : public QObject
{
    Q_OBJECT

    QStringList m_lines;

private slots:
    // The list is cleared and made reachable before the handler is installed, so the first
    // recorded line already has its place.
    void init()
    {
        failOnAnyWarning();
        m_lines.clear();
        g_lines = &m_lines;
        g_previous = qInstallMessageHandler(recordAndPass);
        // Turns on each level of the link's categories, so that lines normally switched off are
        // searched for secrets too.
        QLoggingCategory::setFilterRules(QStringLiteral("airride.*=true"));
    }
    // Runs after failed tests as well. The handler is taken out before the list pointer is
    // cleared.
    void cleanup()
    {
        qInstallMessageHandler(g_previous);
        g_lines = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }

    void lostConnectionIsAWarning_data()
    {
        QTest::addColumn<bool>("reconnecting");
        QTest::addColumn<QString>("expected");
        QTest::newRow("once") << false << QStringLiteral("lost the connection to %1");
        QTest::newRow("searched for again")
            << true << QStringLiteral("lost the connection to %1; searching for it again");
    }
    void lostConnectionIsAWarning()
    {
        QFETCH(bool, reconnecting);
        QFETCH(QString, expected);
        LinkHarness h;
        // The two ways to connect decide the wording: a connection found by the automatic scan is
        // searched for again after a loss, one made by login() is not.
        if (reconnecting) {
            h.link.startAutoScan({{LinkHarness::kControllerIdText, QStringLiteral("4962")}});
            h.settle();
            h.clock.advance(BleManager::kLoginDelay.count());
            h.reply("AUTH_OK");
        } else {
            h.login();
        }
        const QString line = expected.arg(LinkHarness::kControllerIdText);
        // Ties the expected words to the shared pattern kLostConnectionReport, anchored at both
        // ends, so that the two cannot drift apart unnoticed.
        QVERIFY(QRegularExpression(QStringLiteral("^%1$").arg(QLatin1String(kLostConnectionReport)))
                    .match(line)
                    .hasMatch());
        // Must be announced before the connection drops. The test also fails if the announced
        // warning never comes.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
        h.controller->dropConnection();
        h.settle();
        QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    }

    void secretsNeverReachTheLog()
    {
        LinkHarness h;
        // A refused remembered PIN, a typed one, a master login and a PIN change.
        h.connectToLoginPrompt(QStringLiteral("1111"));
        h.reply("AUTH_FAIL");
        h.link.authenticate(QStringLiteral("4962"));
        h.settle();
        h.reply("AUTH_OK");
        h.link.sendMasterPassword(QStringLiteral("ZARVEK-MASTER-7319"));
        h.settle();
        h.link.sendNewPin(QStringLiteral("8765"));
        h.settle();
        // Lets three queue intervals pass before the log is judged, as a command still waiting
        // would leave no line to check.
        h.clock.advance(3 * BleManager::kQueueInterval.count());

        // The commands are logged, redacted.
        QVERIFY2(m_lines.contains(QStringLiteral("airride.link: > AUTH:****")), qPrintable(m_lines.join(u'\n')));
        // These checks also prove that lines were recorded; the loop below would pass on an empty
        // list.
        QVERIFY(m_lines.contains(QStringLiteral("airride.link: > AUTH_MASTER:****")));
        QVERIFY(m_lines.contains(QStringLiteral("airride.link: > SET_PIN:****")));
        // Matches a login word whose argument is anything but exactly four stars up to the end of
        // the line: "AUTH:****" passes, while "AUTH:****1" and a bare "AUTH:" are caught.
        static const QRegularExpression argument(QStringLiteral("(AUTH|AUTH_MASTER|SET_PIN):(?!\\*\\*\\*\\*$)"));
        for (const QString &line : std::as_const(m_lines)) {
            // Looks for the secrets themselves anywhere in a line, also outside a command; the
            // pattern after it catches arguments that are not on this list.
            for (const char *secret : {"1111", "4962", "ZARVEK-MASTER-7319", "8765"})
                QVERIFY2(!line.contains(QLatin1String(secret)), qPrintable(line));
            QVERIFY2(!argument.match(line).hasMatch(), qPrintable(line));
        }
    }

    // Four stars stand for an argument of any length, even an empty one, so the log does not give
    // the length away. The command word is matched without regard to case and shown as typed;
    // other commands stay unchanged.
    void redactedCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("shown");
        QTest::newRow("login") << "AUTH:4962"
                               << "AUTH:****";
        QTest::newRow("login, empty") << "AUTH:"
                                      << "AUTH:****";
        QTest::newRow("login, lower case") << "auth:4962"
                                           << "auth:****";
        QTest::newRow("master") << "AUTH_MASTER:ZARVEK-MASTER-7319"
                                << "AUTH_MASTER:****";
        QTest::newRow("new PIN") << "SET_PIN:8765"
                                 << "SET_PIN:****";
        QTest::newRow("relay") << "R13:ON"
                               << "R13:ON";
        QTest::newRow("hold") << "HOLD:65.0,52.0"
                              << "HOLD:65.0,52.0";
        QTest::newRow("status") << "STATUS"
                                << "STATUS";
    }
    void redactedCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, shown);
        QCOMPARE(CommandFormat::redacted(command), shown);
    }
};

QTEST_GUILESS_MAIN(tst_LinkLog)
#include "tst_LinkLog.moc"
