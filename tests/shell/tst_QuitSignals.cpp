// A termination signal ends the assembled app the way closing its window
// does: a drive control held at that moment sends its release, and the event
// loop ends normally. The app runs in a child process (quit_signal_child)
// with private settings and data folders, and a keyring of its own (it
// remembers a controller with its PIN).

#include "PrivateKeyringSession.h"
#include "StrictWarnings.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class tst_QuitSignals : public QObject
{
    Q_OBJECT

    // Bounds for a child that hangs; a working one needs a second or two.
    static constexpr int kStartBound = 30000;
    static constexpr int kEndBound = 30000;

public:
    static void initMain() { PrivateKeyringSession::enter(); }

private slots:
    void init() { failOnAnyWarning(); }

    void heldControlIsReleased_data();
    void heldControlIsReleased();
};

void tst_QuitSignals::heldControlIsReleased_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void tst_QuitSignals::heldControlIsReleased()
{
    QFETCH(int, signalNumber);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.insert(QString::fromLatin1(name), home.filePath(QString::fromLatin1(name)));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProgram(QStringLiteral(QUIT_SIGNAL_CHILD));
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    QVERIFY(child.waitForStarted());

    QByteArray output;
    const QDeadlineTimer started(kStartBound);
    while (!output.contains("\nheld\n") && !output.startsWith("held\n")) {
        QVERIFY2(child.state() == QProcess::Running, output.constData());
        QVERIFY2(child.waitForReadyRead(int(started.remainingTime())), output.constData());
        output += child.readAllStandardOutput();
    }
    const QByteArray beforeSignal = output;
    QVERIFY2(beforeSignal.contains("wrote R1:ON"), beforeSignal.constData());
    QVERIFY2(!beforeSignal.contains("wrote R1:OFF"), beforeSignal.constData());

    // An ended child has no id, and kill(0) would signal the whole group.
    QVERIFY2(child.processId() > 0, output.constData());
    QCOMPARE(::kill(pid_t(child.processId()), signalNumber), 0);
    QVERIFY2(child.waitForFinished(kEndBound), output.constData());
    output += child.readAllStandardOutput();
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    // After the request, in this order: the release, then the normal end.
    const QList<QByteArray> after = output.mid(beforeSignal.size()).split('\n');
    const qsizetype request = after.indexOf("quit requested");
    const qsizetype release = after.indexOf("wrote R1:OFF");
    QVERIFY2(request >= 0, output.constData());
    QVERIFY2(release > request, output.constData());
    QCOMPARE(after.count("wrote R1:OFF"), 1);
    QVERIFY2(after.contains("ended 0 relays 0000"), output.constData());
}

QTEST_GUILESS_MAIN(tst_QuitSignals)
#include "tst_QuitSignals.moc"
