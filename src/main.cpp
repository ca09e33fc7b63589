#include "app/shell/DesktopPlatform.h"
#include "app/shell/QmlPlugins.h"
#include "app/shell/ZarvekAirRideApp.h"
#include "platform/BlueZCentral.h"

#include <QCommandLineParser>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Zarvek"));
    QGuiApplication::setApplicationName(QStringLiteral("zarvek-airride"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zarvek Air Ride"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Zarvek Air Ride légrugó-vezérlő"));
    parser.addHelpOption();
    const QCommandLineOption simulator(QStringLiteral("simulator"),
                                       QStringLiteral("A beépített szimulált vezérlőkkel indul."));
    parser.addOption(simulator);
    parser.process(application);

    const auto radio = DesktopPlatform::chooseRadio(parser.isSet(simulator),
                                                    !parser.isSet(simulator) && BlueZCentral::adapterPresent());
    DesktopPlatform platform(radio);
    ZarvekAirRideApp app(platform.parts());
    if (!app.show())
        return 1;
    return QGuiApplication::exec();
}
