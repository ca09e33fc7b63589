/*
 * Converts the build's version constant and appends it to the footer.
 */
#include "AppInfo.h"

#include "AirRideVersion.h"

QString AppInfo::version()
{
    return QString::fromLatin1(kAirRideVersion);
}

QString AppInfo::infoBarText()
{
    return QStringLiteral("ZARVEK AIR RIDE • Design: Zarvek Studio • v") + version();
}
