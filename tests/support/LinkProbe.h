#pragma once

#include "link/BleManager.h"

#include <QHash>
#include <QString>

#include <optional>

// What the link keeps to itself, for tests: a controller line without a
// radio, and the automatic reconnection's inner state.
class LinkProbe
{
public:
    static void controllerLine(BleManager &link, const QString &line) { link.handleControllerLine(line); }
    static QHash<QString, std::optional<QString>> autoDevices(const BleManager &link) { return link.m_autoDevices; }
    static bool isAutoScanning(const BleManager &link) { return link.m_isAutoScanning; }
};
