#include "PrivateKeyringSession.h"

#include <QByteArray>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char *kMarker = "AIRRIDE_BENCH_KEYRING_DIR";
// The throwaway keyring's password; it guards nothing but benchmark entries.
constexpr const char *kStartKeyring =
    "printf airride-bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec \"$0\" \"$@\"";

} // namespace

bool PrivateKeyringSession::enter(int argc, char *argv[])
{
    if (std::getenv(kMarker))
        return true;
    char pattern[] = "/tmp/airride-bench-XXXXXX";
    const char *dir = ::mkdtemp(pattern);
    if (!dir)
        return false;
    const std::string base(dir);
    for (const char *sub : {"/data", "/config", "/runtime"})
        ::mkdir((base + sub).c_str(), 0700);
    ::setenv(kMarker, dir, 1);
    ::setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (base + "/runtime").c_str(), 1);

    std::vector<char *> args{const_cast<char *>("dbus-run-session"), const_cast<char *>("--"), const_cast<char *>("sh"),
                             const_cast<char *>("-c"), const_cast<char *>(kStartKeyring)};
    // Itself by its real path, whatever the caller typed.
    static char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return false;
    args.push_back(self);
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    std::perror("dbus-run-session");
    return false;
}

QString PrivateKeyringSession::folder()
{
    return QString::fromLocal8Bit(qgetenv(kMarker));
}

void PrivateKeyringSession::leave()
{
    const QString dir = folder();
    if (!dir.isEmpty())
        QDir(dir).removeRecursively();
}
