#include "MenuSection.h"

#include <QCoreApplication>

namespace {

QString address(QLatin1String file)
{
    return QStringLiteral("qrc:/AirRide/Menu/%1.qml").arg(file);
}

} // namespace

namespace MenuSections {

QString title(MenuSection section)
{
    switch (section) {
    case MenuSection::devices:
        return QStringLiteral("MENTETT ESZKÖZÖK");
    case MenuSection::scan:
        return QStringLiteral("ÚJ ESZKÖZ KERESÉSE");
    case MenuSection::appearance:
        return QStringLiteral("MEGJELENÉS");
    case MenuSection::pressure:
        return QStringLiteral("NYOMÁSMÉRŐ");
    case MenuSection::autoHold:
        return QStringLiteral("AUTO NYOMÁSTARTÁS");
    case MenuSection::log:
        return QCoreApplication::translate("MenuSection", "NAPLÓ");
    case MenuSection::info:
        return QStringLiteral("INFO");
    }
    return {};
}

std::optional<MenuSection> fromIndex(int index)
{
    if (index < 0 || index >= int(kAll.size()))
        return std::nullopt;
    return kAll[size_t(index)];
}

QString viewUrl(MenuSection section)
{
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
