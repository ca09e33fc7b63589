#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class LiveLayer;
class QQuickItem;

/// Draws \c part in the nearest LiveLayer instead of in its screen's still
/// texture, exactly over \c spot, with the opacity and visibility \c spot
/// has there. The part is held in a carrier the size of \c spot, so a part
/// that fills its parent fills the spot. Without a live layer (a component
/// shown on its own) the part stays where it was declared.
class LivePart : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(QQuickItem *part READ part WRITE setPart NOTIFY partChanged)
    Q_PROPERTY(QQuickItem *spot READ spot WRITE setSpot NOTIFY spotChanged)
    /// True while the part is drawn in a live layer.
    Q_PROPERTY(bool lifted READ isLifted NOTIFY liftedChanged)

public:
    explicit LivePart(QObject *parent = nullptr);
    ~LivePart() override;

    QQuickItem *part() const { return m_part; }
    void setPart(QQuickItem *part);
    QQuickItem *spot() const { return m_spot; }
    void setSpot(QQuickItem *spot);
    bool isLifted() const { return m_carrier != nullptr; }

    void classBegin() override;
    void componentComplete() override;

signals:
    void partChanged();
    void spotChanged();
    void liftedChanged();

private:
    void rewire();
    void unwatch();
    void follow();
    void drop();

    QPointer<QQuickItem> m_part;
    QPointer<QQuickItem> m_spot;
    QPointer<QQuickItem> m_home;
    QPointer<LiveLayer> m_layer;
    QQuickItem *m_carrier = nullptr;
    QList<QMetaObject::Connection> m_watches;
    bool m_complete = true;
};
