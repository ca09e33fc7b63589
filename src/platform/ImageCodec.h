#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

/// Image decoding and encoding, and the file operations of the app's own
/// files (photos, kept-aside lists).
class ImageCodec
{
public:
    /// Largest photo file read or decoded; a phone camera's JPEG is a few MB.
    static constexpr qint64 kMaxPhotoFileBytes = 40 * 1024 * 1024;
    /// Most pixels a decoded photo may have, judged from its header before
    /// decoding: 50 MP (200 MB as 32-bit pixels) covers a 48 MP camera.
    static constexpr qint64 kMaxPhotoPixels = 50'000'000;

    enum class NewFile { created, exists, failed };

    virtual ~ImageCodec() = default;
    /// None for bytes above kMaxPhotoFileBytes, a header naming more than
    /// kMaxPhotoPixels, or data that does not decode.
    virtual std::optional<QImage> decode(const QByteArray &bytes) const = 0;
    /// JPEG at \a quality from 0 to 1; none when encoding fails.
    virtual std::optional<QByteArray> encodeJpeg(const QImage &image, double quality) const = 0;
    /// Replaces the file at \a path with \a bytes all at once, or leaves it as it was.
    virtual bool writeFileAtomically(const QString &path, const QByteArray &bytes) = 0;
    /// Writes a new file at \a path all at once; never replaces one: exists
    /// when that name is taken, failed (and nothing left) when it cannot be written.
    virtual NewFile createFileAtomically(const QString &path, const QByteArray &bytes) = 0;
    /// The file's bytes; none when it is missing, unreadable or larger than
    /// \a maxBytes (judged before reading).
    virtual std::optional<QByteArray> readFile(const QString &path, qint64 maxBytes) const = 0;
    virtual bool removeFile(const QString &path) = 0;
};
