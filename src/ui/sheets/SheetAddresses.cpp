/*
 * Builds the resource URLs of the sheets from their bare file names, so the folder is written in
 * one place.
 */
#include "SheetAddresses.h"

namespace {

QUrl sheet(QLatin1String file)
{
    return QUrl(QStringLiteral("qrc:/AirRide/Sheets/%1.qml").arg(file));
}

} // namespace

QUrl SheetAddresses::pinSheet()
{
    return sheet(QLatin1String("PinSheetView"));
}

QUrl SheetAddresses::changePinAfterMasterSheet()
{
    return sheet(QLatin1String("ChangePinAfterMasterSheet"));
}
