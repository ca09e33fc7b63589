#pragma once

#include "ui/scene/PaintedDecoration.h"
#include <QImage>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/DeviceStore.h"

/// The active controller's background photo, read through the store (which
/// accepts only a plain file name inside the documents directory), drawn
/// to fill the item with its aspect ratio kept, centred and cropped.
/// `shown` is false when there is no photo to draw; the screen then shows
/// the carbon background.
class PhotoBackground : public PaintedDecoration
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(DeviceStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString filename READ filename WRITE setFilename NOTIFY filenameChanged)
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)

public:
    explicit PhotoBackground(QQuickItem *parent = nullptr);

    DeviceStore *store() const { return m_store; }
    void setStore(DeviceStore *store);
    QString filename() const { return m_filename; }
    /// Reads the file again on every assignment, so a replaced photo shows.
    void setFilename(const QString &filename);
    bool isShown() const { return !m_image.isNull(); }

    void paint(QPainter *painter) override;

    /// The part of an image of \a imageSize that fills \a target when
    /// scaled to cover it, centred.
    static QRectF coverSource(const QSizeF &imageSize, const QSizeF &target);

signals:
    void storeChanged();
    void filenameChanged();
    void shownChanged();

private:
    void reload();

    QPointer<DeviceStore> m_store;
    QString m_filename;
    QImage m_image;
};
