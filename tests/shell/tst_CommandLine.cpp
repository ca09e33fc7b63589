// The installed program's command line, through a real process: Qt's own
// options (-platform, --platform, -style, --qwindowgeometry) are Qt's, the
// app's options as listed in its help, the help and the version without a
// display, and Qt's own texts of the help in the user's language.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Covers a whole run that ends at once, and the shutdown after terminate(). It is an upper limit:
// the wait returns as soon as the process ends.
constexpr int kEndWaitMs = 20000;
// Long enough for a loaded machine to start the app and open its socket.
constexpr int kStartWaitMs = 30000;

} // namespace

// Each data row starts the app as a process of its own, with fresh folders from init() and
// variables from environment(). The tests judge it only from outside: by its output, its exit code
// and the socket it opens.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void endsAtOnce_data();
    void endsAtOnce();
    void qtOptionsStartTheApp_data();
    void qtOptionsStartTheApp();

private:
    QProcessEnvironment environment(const QString &language) const;

    // Deleted with everything in it when init() replaces it for the next row, so no settings or
    // sockets carry over.
    std::unique_ptr<QTemporaryDir> m_home;
};

void tst_CommandLine::init()
{
    // A missing or unbuilt program is reported here with its path, rather than as a failed start
    // in every row.
    QVERIFY2(QFileInfo(QStringLiteral(AIRRIDE_APP)).isExecutable(), AIRRIDE_APP);
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    for (const char *folder : {"config", "data", "cache", "runtime"})
        QVERIFY(QDir(m_home->path()).mkpath(QString::fromLatin1(folder)));
    // The XDG rules want the runtime folder to be open to its owner alone, and Qt warns about one
    // with other permissions.
    QVERIFY(
        QFile::setPermissions(m_home->filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QProcessEnvironment tst_CommandLine::environment(const QString &language) const
{
    // Starts from the inherited variables, so that things like library paths still work, then
    // replaces whatever could touch the user's files or change the outcome.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_CONFIG_HOME"_s, m_home->filePath(u"config"_s));
    env.insert(u"XDG_DATA_HOME"_s, m_home->filePath(u"data"_s));
    env.insert(u"XDG_CACHE_HOME"_s, m_home->filePath(u"cache"_s));
    env.insert(u"XDG_RUNTIME_DIR"_s, m_home->filePath(u"runtime"_s));
    // No display and no platform chosen: what the options say is all there is.
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    // LC_ALL would override both LANG and LC_MESSAGES set below.
    env.remove(u"LC_ALL"_s);
    env.insert(u"LANG"_s, u"C.UTF-8"_s);
    // Any language but "en" gets the Hungarian locale. LANGUAGE is set as well, since an inherited
    // value could otherwise take priority for messages.
    env.insert(u"LC_MESSAGES"_s, language == u"en"_s ? u"en_US.UTF-8"_s : u"hu_HU.UTF-8"_s);
    env.insert(u"LANGUAGE"_s, language);
    return env;
}

void tst_CommandLine::endsAtOnce_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("printed");

    // The adjacent literals merge into one UTF-16 string before the suffix applies; the empty one
    // at the end is there to carry it.
    const QString version = u"zarvek-airride " AIRRIDE_PROJECT_VERSION ""_s;
    // No platform is named here and environment() removed the display, so this row passes only if
    // the version is printed without opening one. The English help does the same.
    QTest::newRow("version") << u"en"_s << QStringList{u"--version"_s} << 0 << QStringList{version};
    QTest::newRow("version beside Qt's platform")
        << u"en"_s << QStringList{u"-platform"_s, u"offscreen"_s, u"-v"_s} << 0 << QStringList{version};
    QTest::newRow("English help") << u"en"_s << QStringList{u"--help"_s} << 0
                                  << QStringList{u"Usage: zarvek-airride [options]"_s,
                                                 u"Options:"_s,
                                                 u"Shows this help."_s,
                                                 u"--simulator"_s,
                                                 u"--simulator-leak <FRONT,TANK,REAR>"_s,
                                                 u"--adapter <hciN>"_s};
    // Qt's own headings in Hungarian too, from Qt's translations.
    QTest::newRow("Hungarian help") << u"hu"_s << QStringList{u"-platform"_s, u"offscreen"_s, u"-h"_s} << 0
                                    << QStringList{u"Használat: zarvek-airride [kapcsolók]"_s, u"Kapcsolók:"_s,
                                                   u"Ez a súgó."_s, u"--simulator-leak <ELSŐ,TARTÁLY,HÁTSÓ>"_s};
    // Option errors end with exit code 1 and name the option without its dashes.
    QTest::newRow("unknown option") << u"en"_s << QStringList{u"-platform"_s, u"offscreen"_s, u"--bogus"_s} << 1
                                    << QStringList{u"Unknown option 'bogus'."_s};
    QTest::newRow("unknown option in Hungarian")
        << u"hu"_s << QStringList{u"--platform"_s, u"offscreen"_s, u"--bogus"_s} << 1
        << QStringList{u"Ismeretlen kapcsoló: „bogus”."_s};
    // Two numbers where three are needed: front, tank and rear.
    QTest::newRow("wrong leak") << u"en"_s
                                << QStringList{u"-platform"_s, u"offscreen"_s, u"--simulator-leak"_s, u"1,2"_s} << 1
                                << QStringList{
                                       u"--simulator-leak: needs three non-negative numbers, for example 6,0,0"_s};
    QTest::newRow("wrong adapter") << u"en"_s
                                   << QStringList{u"-platform"_s, u"offscreen"_s, u"--adapter"_s, u"bluetooth0"_s} << 1
                                   << QStringList{
                                          u"--adapter: needs an adapter name as BlueZ gives it, such as hci1"_s};
    // Each option is valid alone; only the pair is refused.
    QTest::newRow("adapter and simulator")
        << u"en"_s << QStringList{u"-platform"_s, u"offscreen"_s, u"--adapter"_s, u"hci1"_s, u"--simulator"_s} << 1
        << QStringList{u"--adapter and --simulator exclude each other."_s};
}

void tst_CommandLine::endsAtOnce()
{
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, printed);

    QProcess app;
    app.setProcessEnvironment(environment(language));
    app.start(QStringLiteral(AIRRIDE_APP), arguments);
    QVERIFY(app.waitForFinished(kEndWaitMs));
    // Both streams are joined, so the texts may come on either one.
    const QString output = QString::fromUtf8(app.readAllStandardOutput() + app.readAllStandardError());
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QVERIFY2(app.exitCode() == exitCode, qPrintable(output));
    // Only the listed parts must occur. Other output is allowed, and the whole of it is shown on a
    // failure.
    for (const QString &text : printed)
        QVERIFY2(output.contains(text), qPrintable(u"no \""_s + text + u"\" in:\n"_s + output));
}

void tst_CommandLine::qtOptionsStartTheApp_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("-platform") << QStringList{u"-platform"_s, u"offscreen"_s};
    QTest::newRow("--platform") << QStringList{u"--platform"_s, u"offscreen"_s};
    // A platform is given in each row, since without a display the app could not open its window.
    QTest::newRow("-style") << QStringList{u"-platform"_s, u"offscreen"_s, u"-style"_s, u"Fusion"_s};
    QTest::newRow("--qwindowgeometry") << QStringList{u"--platform"_s, u"offscreen"_s, u"--qwindowgeometry"_s,
                                                      u"400x700+10+20"_s};
}

void tst_CommandLine::qtOptionsStartTheApp()
{
    QFETCH(QStringList, arguments);

    QProcess app;
    app.setProcessEnvironment(environment(u"en"_s));
    // Merged so that readAll() in the messages below includes what the app wrote to standard
    // error.
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QStringLiteral(AIRRIDE_APP), arguments + QStringList{u"--simulator"_s});
    QVERIFY(app.waitForStarted());
    // Running: it took the store and listens for later launches.
    const QDir runtime(m_home->filePath(u"runtime"_s));
    // Also stops when the process has ended, so a failed start does not use up the full 30
    // seconds. QDir::System is needed because sockets are not listed as ordinary files.
    QTRY_VERIFY_WITH_TIMEOUT(!runtime.entryList({u"zarvek-airride-*.socket"_s}, QDir::System).isEmpty()
                                 || app.state() == QProcess::NotRunning,
                             kStartWaitMs);
    // Tells the two ways out of the wait apart: if the app ended early, its output is the failure
    // message.
    QVERIFY2(app.state() == QProcess::Running, app.readAll().constData());
    // Sends SIGTERM on Unix. Unhandled, it would kill the process and count as a crash exit, so
    // the next checks show that the app catches it and quits in order.
    app.terminate();
    QVERIFY(app.waitForFinished(kEndWaitMs));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QVERIFY2(app.exitCode() == 0, app.readAll().constData());
}

// This process only starts others, so it needs no GUI application and no display of its own.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
