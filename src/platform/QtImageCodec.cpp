#include "QtImageCodec.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {
constexpr int kMaxWriterQuality = 100;
}

std::optional<QImage> QtImageCodec::decode(const QByteArray &bytes) const
{
    if (bytes.size() > kMaxPhotoFileBytes)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The header's size, before any pixel is decoded: a small file may
    // still name a picture too large for memory.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPhotoPixels)
        return std::nullopt;
    reader.setAutoTransform(true); // photos from phones carry their rotation as EXIF
    const QImage image = reader.read();
    if (!image.isNull() && qint64(image.width()) * image.height() > kMaxPhotoPixels)
        return std::nullopt; // a format whose header gave no size
    if (image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QByteArray> QtImageCodec::encodeJpeg(const QImage &image, double quality) const
{
    if (image.isNull() || !std::isfinite(quality))
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(int(std::lround(std::clamp(quality, 0.0, 1.0) * kMaxWriterQuality)));
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

bool QtImageCodec::writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

ImageCodec::NewFile QtImageCodec::createFileAtomically(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    if (target.exists() || target.isSymLink())
        return NewFile::exists;
    // Written whole beside the target, then linked to its name: link() takes
    // no name that exists, so nothing is ever replaced.
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.new-XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0)
        return NewFile::failed;
    if (::link(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return errno == EEXIST ? NewFile::exists : NewFile::failed;
    return NewFile::created;
}

std::optional<QByteArray> QtImageCodec::readFile(const QString &path, qint64 maxBytes) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes)
        return std::nullopt;
    QByteArray bytes = file.read(file.size());
    // It may have grown since size() looked.
    if (!file.atEnd())
        return std::nullopt;
    return bytes;
}

bool QtImageCodec::removeFile(const QString &path)
{
    return QFile::remove(path);
}
