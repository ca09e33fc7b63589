#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

/// Image decoding and encoding and the file operations for photo files.
class ImageCodec
{
public:
    virtual ~ImageCodec() = default;
    virtual std::optional<QImage> decode(const QByteArray &bytes) const = 0;
    /// JPEG at \a quality from 0 to 1; none when encoding fails.
    virtual std::optional<QByteArray> encodeJpeg(const QImage &image, double quality) const = 0;
    /// Replaces the file at \a path with \a bytes all at once, or leaves it as it was.
    virtual bool writeFileAtomically(const QString &path, const QByteArray &bytes) = 0;
    virtual std::optional<QByteArray> readFile(const QString &path) const = 0;
    virtual bool removeFile(const QString &path) = 0;
};
