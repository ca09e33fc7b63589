#include "AirRideVersion.h"
#include "platform/LocalInstanceGuard.h"
#include "shell/DesktopPlatform.h"
#include "shell/QmlPlugins.h"
#include "shell/UiTranslation.h"
#include "shell/ZarvekAirRideApp.h"
#include "sim/SimulatorSettings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QSettings>

#include <cstdio>

namespace {

// The launcher's token that lets the running window take the focus: Wayland's
// activation token, or the X11 start-up id.
QByteArray activationToken()
{
    const QByteArray wayland = qgetenv("XDG_ACTIVATION_TOKEN");
    return wayland.isEmpty() ? qgetenv("DESKTOP_STARTUP_ID") : wayland;
}

} // namespace

int main(int argc, char *argv[])
{
    // The user's language, before anything is shown (the help included);
    // LANGUAGE, LC_ALL, LC_MESSAGES and LANG choose it as for any program.
    UiTranslation translation;
    translation.load(QLocale::system().uiLanguages());
    const auto text = [&translation](const char *source) { return translation.text("Shell", source); };

    // The options are read before the window system is needed, so --help
    // and --version work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    parser.setApplicationDescription(text(QT_TRANSLATE_NOOP("Shell", "Zarvek Air Ride légrugó-vezérlő")));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  text(QT_TRANSLATE_NOOP("Shell", "Ez a súgó.")));
    parser.addOption(help);
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     text(QT_TRANSLATE_NOOP("Shell", "Kiírja a program verzióját.")));
    parser.addOption(version);
    const QCommandLineOption simulator(QStringLiteral("simulator"),
                                       text(QT_TRANSLATE_NOOP("Shell", "A beépített szimulált vezérlőkkel indul.")));
    parser.addOption(simulator);
    const QCommandLineOption simulatorLeak(
        QStringLiteral("simulator-leak"),
        text(QT_TRANSLATE_NOOP("Shell", "A szimulált vezérlők lassú szivárgása psi/órában: első tengely, tartály, "
                                        "hátsó tengely.")),
        text(QT_TRANSLATE_NOOP("Shell", "ELSŐ,TARTÁLY,HÁTSÓ")));
    parser.addOption(simulatorLeak);
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return 1;
    }
    if (parser.isSet(help)) {
        std::printf("%s", qPrintable(parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                               QStringLiteral("zarvek-airride"))));
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("zarvek-airride %s\n", kAirRideVersion);
        return 0;
    }

    SimulatorSettings simulatorSettings;
    if (parser.isSet(simulatorLeak)) {
        const std::optional<std::array<float, 3>> rates = SimulatorSettings::parseLeakPsiPerHour(
            parser.value(simulatorLeak));
        if (!rates) {
            std::fprintf(stderr, "%s\n",
                         qPrintable(
                             text(QT_TRANSLATE_NOOP("Shell",
                                                    "--simulator-leak: három nemnegatív szám kell, például 6,0,0"))));
            return 1;
        }
        simulatorSettings.leakPsiPerHour = *rates;
    }

    // A QApplication, not a QGuiApplication: the log section's chart (Qt
    // Charts) draws through the widgets' graphics scene.
    QApplication application(argc, argv);
    translation.install();
    QGuiApplication::setOrganizationName(QStringLiteral("Zarvek"));
    QGuiApplication::setApplicationName(QStringLiteral("zarvek-airride"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zarvek Air Ride"));
    QGuiApplication::setApplicationVersion(QString::fromLatin1(kAirRideVersion));
    // Wayland's app id: the installed desktop file, its icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("hu.zarvek.AirRide"));

    // One app per store, claimed before the store is read: a second launch
    // brings the running window to the front instead.
    LocalInstanceGuard instance(LocalInstanceGuard::runtimeFolder(), QSettings().fileName());
    switch (instance.claim(activationToken())) {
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

    DesktopPlatform platform(parser.isSet(simulator), simulatorSettings);
    AppParts parts = platform.parts();
    parts.instanceGuard = &instance;
    ZarvekAirRideApp app(parts);
    if (!app.show())
        return 1;
    return QGuiApplication::exec();
}
