/*
 * Gives the QML sheet tests the password and name limits straight from the simulator and model
 * types, so the tests follow when those values change. It also reaches the system clipboard and
 * the screenshot folder, which is set at build time.
 */
#include "SheetTestTools.h"

#include "model/Records.h"
#include "sim/SimulatorSettings.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QtQml/qqml.h>

void SheetTestTools::registerQmlType()
{
    qmlRegisterType<SheetTestTools>("AirRide.MenuTest", 1, 0, "SheetTestTools");
}

QString SheetTestTools::masterPassword() const
{
    return SimulatorSettings{}.masterPassword;
}

int SheetTestTools::maxCarNameLength() const
{
    return SavedDevice::kMaxCarNameLength;
}

int SheetTestTools::maxPresetNameLength() const
{
    return PressurePreset::kMaxNameLength;
}

void SheetTestTools::setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString SheetTestTools::screenshotPath(const QString &fileName) const
{
    QDir dir(QStringLiteral(AIRRIDE_SCREENSHOT_DIR));
    // Making "." creates the folder itself with any missing parents, and succeeds when it is
    // already there.
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(fileName);
}
