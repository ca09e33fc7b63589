/*
 * Writes a valid PNG or a file of non-image bytes into a temporary folder and returns its URL, or
 * an empty URL if writing fails; the folder is removed with the object.
 */
#include "AppearanceTestFiles.h"

#include "platform/PreparedPhotoPicker.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QQmlEngine>

namespace {
constexpr int kPhotoWidth = 64;
constexpr int kPhotoHeight = 48;
} // namespace

AppearanceTestFiles::AppearanceTestFiles(QObject *parent) : QObject(parent) {}

void AppearanceTestFiles::registerQmlTypes()
{
    qmlRegisterType<AppearanceTestFiles>("AirRide.AppearanceTest", 1, 0, "AppearanceTestFiles");
    qmlRegisterType<PreparedPhotoPicker>("AirRide.AppearanceTest", 1, 0, "PreparedPhotoPicker");
}

QUrl AppearanceTestFiles::photo(const QString &fileName)
{
    QImage image(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    const QString path = m_folder.filePath(fileName);
    // The format is named explicitly, so the file name's extension does not decide it.
    if (!image.save(path, "PNG"))
        return {};
    return QUrl::fromLocalFile(path);
}

QUrl AppearanceTestFiles::brokenPhoto(const QString &fileName)
{
    const QString path = m_folder.filePath(fileName);
    QFile file(path);
    // The file closes on return, which flushes the bytes before the caller opens the URL.
    if (!file.open(QIODevice::WriteOnly) || file.write("not a photo at all") < 0)
        return {};
    return QUrl::fromLocalFile(path);
}

bool AppearanceTestFiles::exists(const QString &path)
{
    return !path.isEmpty() && QFile::exists(path);
}
