#include "app/shell/DesktopPlatform.h"
#include "app/shell/QmlPlugins.h"
#include "app/shell/ZarvekAirRideApp.h"
#include "platform/BlueZCentral.h"

#include <QCommandLineParser>
#include <QApplication>

#include <cmath>
#include <cstdio>

int main(int argc, char *argv[])
{
    // The options are read before the window system is needed, so --help
    // works without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Zarvek Air Ride légrugó-vezérlő"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Ez a súgó."));
    parser.addOption(help);
    const QCommandLineOption simulator(QStringLiteral("simulator"),
                                       QStringLiteral("A beépített szimulált vezérlőkkel indul."));
    parser.addOption(simulator);
    const QCommandLineOption simulatorLeak(
        QStringLiteral("simulator-leak"),
        QCoreApplication::translate("main", "A szimulált vezérlők lassú szivárgása psi/órában: első tengely, tartály, "
                                            "hátsó tengely."),
        QCoreApplication::translate("main", "ELSŐ,TARTÁLY,HÁTSÓ"));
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

    SimulatorSettings simulatorSettings;
    if (parser.isSet(simulatorLeak)) {
        const QStringList rates = parser.value(simulatorLeak).split(QLatin1Char(','));
        bool ok = rates.size() == 3;
        for (int i = 0; ok && i < 3; ++i) {
            const float rate = rates.at(i).trimmed().toFloat(&ok);
            ok = ok && rate >= 0 && std::isfinite(rate);
            if (ok)
                simulatorSettings.leakPsiPerHour[size_t(i)] = rate;
        }
        if (!ok) {
            std::fprintf(stderr, "%s\n",
                         qPrintable(QCoreApplication::translate(
                             "main", "--simulator-leak: három nemnegatív szám kell, például 6,0,0")));
            return 1;
        }
    }

    // A QApplication, not a QGuiApplication: the log section's chart (Qt
    // Charts) draws through the widgets' graphics scene.
    QApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Zarvek"));
    QGuiApplication::setApplicationName(QStringLiteral("zarvek-airride"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zarvek Air Ride"));

    const bool simulated = parser.isSet(simulator);
    const auto radio = DesktopPlatform::chooseRadio(simulated, !simulated && BlueZCentral::adapterPresent());
    DesktopPlatform platform(radio, simulatorSettings);
    ZarvekAirRideApp app(platform.parts());
    if (!app.show())
        return 1;
    return QGuiApplication::exec();
}
