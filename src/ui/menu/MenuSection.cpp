/*
 * Maps each menu section to its translated tab title and to the address of its QML view, and finds
 * a section from a tab index. Titles and views come from separate switches over the same enum, so
 * a new section needs a case in both. Both kinds of address are built by one helper, so the module
 * path stands in a single place.
 */
#include "MenuSection.h"

#include <QCoreApplication>

namespace {

QString address(QLatin1String file)
{
    // Takes the bare name without extension: "ScanSectionView" becomes
    // "qrc:/AirRide/Menu/ScanSectionView.qml".
    return QStringLiteral("qrc:/AirRide/Menu/%1.qml").arg(file);
}

} // namespace

namespace MenuSections {

QString title(MenuSection section)
{
    switch (section) {
    case MenuSection::devices:
        return QCoreApplication::translate("MenuSections", "MENTETT ESZKÖZÖK");
    case MenuSection::scan:
        return QCoreApplication::translate("MenuSections", "ÚJ ESZKÖZ KERESÉSE");
    case MenuSection::appearance:
        return QCoreApplication::translate("MenuSections", "MEGJELENÉS");
    case MenuSection::pressure:
        return QCoreApplication::translate("MenuSections", "NYOMÁSMÉRŐ");
    case MenuSection::autoHold:
        return QCoreApplication::translate("MenuSections", "AUTO NYOMÁSTARTÁS");
    case MenuSection::log:
        return QCoreApplication::translate("MenuSections", "NAPLÓ");
    case MenuSection::info:
        return QCoreApplication::translate("MenuSections", "INFO");
    }
    return {};
}

std::optional<MenuSection> fromIndex(int index)
{
    // Must come before the cast below, which would turn -1 into a huge index. With seven sections,
    // 0 to 6 pass and 7 gives none.
    if (index < 0 || index >= int(kAll.size()))
        return std::nullopt;
    return kAll[size_t(index)];
}

QString viewUrl(MenuSection section)
{
    // The lambda is called on the spot; it returns string literals, which live as long as the
    // program, so the pointer stays valid.
    const auto file = [section] {
        switch (section) {
        case MenuSection::devices:
            return "SavedDevicesSectionView";
        case MenuSection::scan:
            return "ScanSectionView";
        case MenuSection::appearance:
            return "AppearanceSectionView";
        case MenuSection::pressure:
            return "PressureSensorSectionView";
        case MenuSection::autoHold:
            return "AutoHoldSectionView";
        case MenuSection::log:
            return "LogSectionView";
        case MenuSection::info:
            return "InfoSectionView";
        }
        return "";
    }();
    return address(QLatin1String(file));
}

QString screenUrl()
{
    return address(QLatin1String("DeviceMenuScreen"));
}

} // namespace MenuSections
