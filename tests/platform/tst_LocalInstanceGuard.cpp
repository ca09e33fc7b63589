// One app per store, between real processes (instance_guard_child): the
// first claims the store, a later launch hands its token over and ends, a
// dead owner's lock is taken over, an owner that does not answer is told.

#include "StrictWarnings.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

class tst_LocalInstanceGuard : public QObject
{
    Q_OBJECT

    // Bounds for a child that hangs; a working one answers at once.
    static constexpr int kBound = 15000;

    std::unique_ptr<QTemporaryDir> m_folder;
    std::vector<std::unique_ptr<QProcess>> m_children;

    QProcess &start(const QString &store, const QString &token = {})
    {
        auto child = std::make_unique<QProcess>();
        QStringList args{m_folder->path(), m_folder->filePath(store)};
        if (!token.isEmpty())
            args.append(token);
        child->start(QStringLiteral(INSTANCE_GUARD_CHILD), args);
        m_children.push_back(std::move(child));
        return *m_children.back();
    }

    static QByteArray nextLine(QProcess &child)
    {
        QDeadlineTimer deadline(kBound);
        while (!child.canReadLine() && !deadline.hasExpired())
            child.waitForReadyRead(int(deadline.remainingTime()));
        return child.readLine().trimmed();
    }

    static bool endsWithZero(QProcess &child)
    {
        return child.waitForFinished(kBound) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    }

private slots:
    void init()
    {
        failOnAnyWarning();
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void cleanup()
    {
        for (auto &child : m_children) {
            // An ended child has no id: kill(0) would wake every process of
            // the group, another test's stopped owner included.
            if (const qint64 pid = child->processId(); pid > 0)
                ::kill(pid_t(pid), SIGCONT);
            child->kill();
            child->waitForFinished(kBound);
        }
        m_children.clear();
    }

    void laterLaunchHandsItsTokenOver_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("with a token") << u"launcher-token-1"_s;
        QTest::newRow("without") << QString();
    }
    void laterLaunchHandsItsTokenOver()
    {
        QFETCH(QString, token);
        QProcess &first = start(u"settings.conf"_s);
        QCOMPARE(nextLine(first), "owner");
        QProcess &second = start(u"settings.conf"_s, token);
        QCOMPARE(nextLine(second), "handedOver");
        QVERIFY(endsWithZero(second));
        QCOMPARE(nextLine(first), ("activation " + token.toUtf8()).trimmed());
        // Still the owner: the next one is handed over too.
        QProcess &third = start(u"settings.conf"_s, u"again"_s);
        QCOMPARE(nextLine(third), "handedOver");
        QCOMPARE(nextLine(first), "activation again");
        QCOMPARE(first.state(), QProcess::Running);
    }

    void otherStoresDoNotMeet()
    {
        QProcess &first = start(u"one.conf"_s);
        QCOMPARE(nextLine(first), "owner");
        QProcess &second = start(u"two.conf"_s);
        QCOMPARE(nextLine(second), "owner");
    }

    void deadOwnersLockIsTakenOver_data()
    {
        QTest::addColumn<bool>("crashed");
        QTest::newRow("killed") << true;
        QTest::newRow("ended") << false;
    }
    void deadOwnersLockIsTakenOver()
    {
        QFETCH(bool, crashed);
        QProcess &first = start(u"settings.conf"_s);
        QCOMPARE(nextLine(first), "owner");
        if (crashed)
            first.kill();
        else
            first.closeWriteChannel();
        QVERIFY(first.waitForFinished(kBound));
        QProcess &second = start(u"settings.conf"_s);
        QCOMPARE(nextLine(second), "owner");
        QProcess &third = start(u"settings.conf"_s, u"t"_s);
        QCOMPARE(nextLine(third), "handedOver");
        QCOMPARE(nextLine(second), "activation t");
    }

    // A launch while the app is closing (its window gone, its teardown
    // still holding the lock) waits for it and starts.
    void closingOwnerIsWaitedFor()
    {
        QProcess &first = start(u"settings.conf"_s);
        QCOMPARE(nextLine(first), "owner");
        first.write("c");
        QCOMPARE(nextLine(first), "closing");
        QProcess &second = start(u"settings.conf"_s, u"t"_s);
        QCOMPARE(nextLine(second), "owner");
        QVERIFY(endsWithZero(first));
        QProcess &third = start(u"settings.conf"_s, u"u"_s);
        QCOMPARE(nextLine(third), "handedOver");
        QCOMPARE(nextLine(second), "activation u");
    }

    void ownerThatDoesNotAnswerIsTold()
    {
        QProcess &first = start(u"settings.conf"_s);
        QCOMPARE(nextLine(first), "owner");
        QCOMPARE(::kill(pid_t(first.processId()), SIGSTOP), 0);
        QProcess &second = start(u"settings.conf"_s, u"t"_s);
        QCOMPARE(nextLine(second), "unreachable");
        QVERIFY(endsWithZero(second));
        // Awake again, it neither lost its place nor took the stale request as its own.
        QCOMPARE(::kill(pid_t(first.processId()), SIGCONT), 0);
        QProcess &third = start(u"settings.conf"_s, u"u"_s);
        QCOMPARE(nextLine(third), "handedOver");
        QByteArray line = nextLine(first);
        if (line == "activation t") // the stopped one read the first request once it woke
            line = nextLine(first);
        QCOMPARE(line, "activation u");
    }
};

QTEST_GUILESS_MAIN(tst_LocalInstanceGuard)
#include "tst_LocalInstanceGuard.moc"
