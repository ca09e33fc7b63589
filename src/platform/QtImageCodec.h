/*
 * Turns photo bytes into images and images into JPEG bytes, and separately reads, writes, creates
 * and removes files.
 */
#pragma once

#include "ImageCodec.h"

/// Images through Qt's image plugins; files through QSaveFile and QFile.
class QtImageCodec final : public ImageCodec
{
public:
    std::optional<QImage> decode(const QByteArray &bytes) const override;
    std::optional<QByteArray> encodeJpeg(const QImage &image, double quality) const override;
    bool writeFileAtomically(const QString &path, const QByteArray &bytes) override;
    // Unlike writeFileAtomically(), answers exists for a taken name, even a dangling link.
    NewFile createFileAtomically(const QString &path, const QByteArray &bytes) override;
    std::optional<QByteArray> readFile(const QString &path, qint64 maxBytes) const override;
    bool removeFile(const QString &path) override;
};
