/*
 * Runs the current program a second time under dbus-run-session, where a shell script unlocks a
 * new keyring daemon and then turns into the program. An environment variable tells the two runs
 * apart. In the outer run, enter() rebuilds the command line, hands it to runInPrivateSession()
 * and ends the process with the status that comes back; in the inner run it just returns to the
 * caller. The outer keyring's state is taken before and after the inner run, and a difference
 * turns the result into a failure.
 */
#include "PrivateKeyringSession.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <vector>

namespace {

// Serves twice: its presence tells enter() that it is in the inner run, and its value is the path
// folder() returns.
constexpr const char *kMarker = "AIRRIDE_KEYRING_SESSION_DIR";
// The throwaway keyring's password; it guards nothing but test entries.
constexpr const char *kPassword = "airride-tests";
constexpr const char *kPasswordVariable = "AIRRIDE_KEYRING_PASSWORD";
// The display goes to the program only: the bus, and the prompter it would
// start for an unlock, never see one, so a prompt fails instead of waiting.
constexpr const char *kDisplays[] = {"DISPLAY", "WAYLAND_DISPLAY"};
// After sh -c, the first argument behind the script becomes $0, here the program's path, and the
// rest "$@", so exec passes the arguments on unchanged and the program's exit status becomes the
// shell's. The daemon starts before the displays are exported, so it inherits none. The ${...+x}
// test also holds for a variable set to an empty value, and fails only for an unset one.
constexpr const char *kStartKeyring = R"sh(
printf %s "$AIRRIDE_KEYRING_PASSWORD" | gnome-keyring-daemon --unlock --components=secrets >/dev/null \
    || { echo "the private keyring did not start (Debian package gnome-keyring)" >&2; exit 1; }
unset AIRRIDE_KEYRING_PASSWORD
[ -z "${AIRRIDE_KEYRING_DISPLAY+x}" ] || export DISPLAY="$AIRRIDE_KEYRING_DISPLAY"
[ -z "${AIRRIDE_KEYRING_WAYLAND_DISPLAY+x}" ] || export WAYLAND_DISPLAY="$AIRRIDE_KEYRING_WAYLAND_DISPLAY"
exec "$0" "$@"
)sh";

const QString kSecrets = QStringLiteral("org.freedesktop.secrets");

// What can be seen of a session's keyring without changing it.
struct KeyringState
{
    bool running = false;
    uint pid = 0;
    QString loginLocked; // "yes", "no" or why it could not be read

    QString describe() const
    {
        return running ? QStringLiteral("daemon %1, login collection locked: %2").arg(pid).arg(loginLocked)
                       : QStringLiteral("no keyring");
    }
    // A restarted daemon differs by its pid even when the lock state is the same; two states
    // without a keyring are equal, as both keep the defaults.
    bool operator==(const KeyringState &) const = default;
};

// Asks nothing that would start, unlock or prompt.
KeyringState outerKeyring()
{
    KeyringState state;
    // Without an address Qt would try to launch a bus of its own.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return state;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The bus itself answers this without starting the service. Returning here matters: the Get
    // call below could otherwise have the bus activate a daemon.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kSecrets))
        return state;
    state.running = true;
    state.pid = bus.interface()->servicePid(kSecrets).value();
    QDBusMessage get = QDBusMessage::createMethodCall(kSecrets,
                                                      QStringLiteral("/org/freedesktop/secrets/collection/login"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    const QDBusMessage reply = bus.call(get);
    state.loginLocked = reply.type() != QDBusMessage::ReplyMessage                            ? reply.errorName()
                        : reply.arguments().value(0).value<QDBusVariant>().variant().toBool() ? QStringLiteral("yes")
                                                                                              : QStringLiteral("no");
    return state;
}

int runInPrivateSession(const QStringList &programArguments)
{
    // Removed with its contents when this function returns, so after the inner run has ended.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/airride-keyring-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder for the private keyring\n");
        return 1;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kMarker), dir.path());
    env.insert(QString::fromLatin1(kPasswordVariable), QString::fromLatin1(kPassword));
    // "data" gives XDG_DATA_HOME, while "runtime" gives XDG_RUNTIME_DIR. The string_view makes the
    // comparison one of characters, not pointers.
    for (const char *sub : {"data", "config", "cache", "runtime"}) {
        const QString path = dir.filePath(QString::fromLatin1(sub));
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_%1_%2")
                       .arg(QString::fromLatin1(sub).toUpper(),
                            sub == std::string_view("runtime") ? QStringLiteral("DIR") : QStringLiteral("HOME")),
                   path);
    }
    for (const char *name : kDisplays) {
        const QString variable = QString::fromLatin1(name);
        if (env.contains(variable))
            env.insert(QStringLiteral("AIRRIDE_KEYRING_") + variable, env.value(variable));
        env.remove(variable);
    }
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    QStringList arguments{QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                          QString::fromLatin1(kStartKeyring), QCoreApplication::applicationFilePath()};
    // The program's own name is dropped, since its full path already stands as $0.
    arguments += programArguments.mid(1);
    QProcess session;
    session.setProcessEnvironment(env);
    session.setProcessChannelMode(QProcess::ForwardedChannels);
    session.setInputChannelMode(QProcess::ForwardedInputChannel);
    // Killed with its parent (a test's timeout), the session goes too.
    session.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });

    const KeyringState before = outerKeyring();
    session.start(QStringLiteral("dbus-run-session"), arguments);
    if (!session.waitForStarted()) {
        std::fprintf(stderr, "cannot start dbus-run-session (Debian package dbus): %s\n",
                     qPrintable(session.errorString()));
        return 1;
    }
    session.waitForFinished(-1);
    int status = session.exitStatus() == QProcess::NormalExit ? session.exitCode() : 1;
    if (session.exitStatus() != QProcess::NormalExit)
        std::fprintf(stderr, "the run in the private keyring session crashed\n");
    const KeyringState after = outerKeyring();
    if (!(after == before)) {
        std::fprintf(stderr, "FAIL: the keyring of the session this was started in changed: before %s, after %s\n",
                     qPrintable(before.describe()), qPrintable(after.describe()));
        status = 1;
    }
    return status;
}

} // namespace

bool PrivateKeyringSession::enter()
{
    if (std::getenv(kMarker))
        return true;
    // Before main()'s application exists (a test's initMain()): the command
    // line as the kernel has it.
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    // The kernel ends each argument with a NUL, so splitting there keeps spaces and empty
    // arguments intact.
    std::vector<std::string> words;
    for (std::string word; std::getline(cmdline, word, '\0');)
        words.push_back(word);
    // Filled only once words is complete: a growing vector may move its strings and leave earlier
    // pointers dangling.
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int argc = int(words.size());
    int status = 1;
    {
        QCoreApplication outer(argc, argv.data());
        status = runInPrivateSession(QCoreApplication::arguments());
    }
    // _Exit() flushes no stdio buffers and runs no destructors, so output is flushed here, and the
    // block above has already ended the application and the temporary folder.
    std::fflush(nullptr);
    std::_Exit(status);
}

QByteArray PrivateKeyringSession::password()
{
    return kPassword;
}

QString PrivateKeyringSession::folder()
{
    return QString::fromLocal8Bit(qgetenv(kMarker));
}
