#include "AirRideVersion.h"
#include "platform/LocalInstanceGuard.h"
#include "shell/AppOptions.h"
#include "shell/DesktopPlatform.h"
#include "shell/ItemMap.h"
#include "shell/QmlPlugins.h"
#include "shell/UiTranslation.h"
#include "shell/ZarvekAirRideApp.h"

#include <QApplication>
#include <QLocale>
#include <QSettings>

#include <cstdio>
#include <memory>

namespace {

// The launcher's token that lets the running window take the focus and ends
// the launcher's busy state: the X11 start-up id on X11, else Wayland's
// activation token. Read before the application object, which takes them
// out of the environment.
struct LaunchTokens
{
    QByteArray x11 = qgetenv("DESKTOP_STARTUP_ID");
    QByteArray wayland = qgetenv("XDG_ACTIVATION_TOKEN");

    QByteArray forPlatform(const QString &platform) const
    {
        const bool onX11 = platform == QLatin1String("xcb");
        const QByteArray &first = onX11 ? x11 : wayland;
        return first.isEmpty() ? (onX11 ? wayland : x11) : first;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    // The user's language, before anything is shown (the help included);
    // LANGUAGE, LC_ALL, LC_MESSAGES and LANG choose it as for any program.
    UiTranslation translation;
    translation.load(QLocale::system().uiLanguages());
    const auto text = [](const char *source) { return QCoreApplication::translate("Shell", source); };

    // The help and the version need no window system, so no display either.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (AppOptions::asksForTextOnly(arguments)) {
        QCoreApplication core(argc, argv);
        translation.install();
        std::printf("%s", qPrintable(AppOptions().textOnly(arguments)));
        return 0;
    }

    const LaunchTokens launchTokens;
    // A QApplication, not a QGuiApplication: the log section's chart (Qt
    // Charts) draws through the widgets' graphics scene. It takes Qt's own
    // options out of the arguments before the app reads its own.
    QApplication application(argc, argv);
    translation.install();
    AppOptions options;
    QString message;
    switch (options.parse(QCoreApplication::arguments(), message)) {
    case AppOptions::Outcome::run:
        break;
    case AppOptions::Outcome::printed:
        std::printf("%s", qPrintable(message));
        return 0;
    case AppOptions::Outcome::failed:
        std::fprintf(stderr, "%s", qPrintable(message));
        return 1;
    }
    QGuiApplication::setOrganizationName(QStringLiteral("Zarvek"));
    QGuiApplication::setApplicationName(QStringLiteral("zarvek-airride"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zarvek Air Ride"));
    QGuiApplication::setApplicationVersion(QString::fromLatin1(kAirRideVersion));
    // Wayland's app id: the installed desktop file, its icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("hu.zarvek.AirRide"));

    // One app per store, claimed before the store is read: a second launch
    // brings the running window to the front instead.
    LocalInstanceGuard instance(LocalInstanceGuard::runtimeFolder(), QSettings().fileName());
    switch (instance.claim(launchTokens.forPlatform(QGuiApplication::platformName()))) {
    case LocalInstanceGuard::Claim::owner:
        break;
    case LocalInstanceGuard::Claim::handedOver:
        std::fprintf(stderr, "%s\n",
                     qPrintable(text(QT_TRANSLATE_NOOP("Shell", "A Zarvek Air Ride már fut: az ablaka előtérbe "
                                                                "került."))));
        return 0;
    case LocalInstanceGuard::Claim::unreachable:
        std::fprintf(stderr, "%s\n",
                     qPrintable(text(QT_TRANSLATE_NOOP("Shell", "A Zarvek Air Ride már fut (%1. folyamat), de nem "
                                                                "válaszol; ez a példány nem indul el."))
                                    .arg(static_cast<long long>(instance.ownerPid()))));
        return 1;
    }

    DesktopPlatform platform(options.simulator(), options.simulatorSettings(), options.adapter());
    AppParts parts = platform.parts();
    parts.instanceGuard = &instance;
    ZarvekAirRideApp app(parts);
    if (!app.show())
        return 1;
    // For a scripted run against a real radio: where the named items are, so
    // a driver outside can press them through the window system.
    std::unique_ptr<ItemMap> itemMap;
    if (const QString path = qEnvironmentVariable("AIRRIDE_ITEM_MAP"); !path.isEmpty())
        itemMap = std::make_unique<ItemMap>(app.window(), path);
    return QGuiApplication::exec();
}
