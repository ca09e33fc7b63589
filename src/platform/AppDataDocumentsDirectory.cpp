/*
 * Names the app's data folder and creates it, which writableLocation() does not.
 */
#include "AppDataDocumentsDirectory.h"

#include <QDir>
#include <QStandardPaths>

QString AppDataDocumentsDirectory::path() const
{
    QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(location);
    return location;
}
