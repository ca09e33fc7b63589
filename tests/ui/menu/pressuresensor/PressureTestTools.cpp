/*
 * Lets QML tests switch a simulated controller's converter fault and find a place for their
 * screenshots.
 */
#include "PressureTestTools.h"

#include "TestRig.h"

#include <QDir>
#include <QtQml/qqml.h>

// Has to run before any QML that imports the module is loaded.
void PressureTestTools::registerQmlType()
{
    qmlRegisterType<PressureTestTools>("AirRide.PressureTest", 1, 0, "PressureTestTools");
}

void PressureTestTools::setConverterFailed(TestRig *rig, int index, bool failed)
{
    rig->rig().controller(index).setConverterFailed(failed);
}

QString PressureTestTools::screenshotPath(const QString &fileName) const
{
    QDir dir(QStringLiteral(AIRRIDE_SCREENSHOT_DIR));
    // An existing folder counts as success, so repeated calls do no harm.
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(fileName);
}
