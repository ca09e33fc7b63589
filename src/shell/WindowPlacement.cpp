#include "WindowPlacement.h"

#include <QByteArray>
#include <QList>

#include <algorithm>

namespace WindowPlacement {

Placement place(const QList<QRect> &screens, const std::optional<QRect> &saved, QSize minimum, QMargins frame)
{
    if (screens.isEmpty()) {
        const QSize size = kPreferredSize.expandedTo(minimum);
        return {QRect(QPoint(0, 0), size), minimum};
    }
    // Where the window manager put it (its frame around it): its content
    // must still lie on one screen, no smaller than that screen allows.
    if (saved) {
        for (const QRect &screen : screens) {
            const QSize smallest = minimum.boundedTo(screen.size().shrunkBy(frame));
            if (screen.contains(*saved) && saved->width() >= smallest.width() && saved->height() >= smallest.height())
                return {*saved, smallest};
        }
    }

    const QRect area = screens.constFirst();
    const QSize room(std::max(1, area.width() - frame.left() - frame.right()),
                     std::max(1, area.height() - frame.top() - frame.bottom()));
    // The smallest size gives way to a smaller screen, so the whole window stays on it.
    const QSize smallest = minimum.boundedTo(room);
    // As tall as there is room for, no taller than designed, in its proportions.
    int height = std::min(kPreferredSize.height(), room.height());
    int width = height * kPreferredSize.width() / kPreferredSize.height();
    if (width > room.width()) {
        width = room.width();
        height = width * kPreferredSize.height() / kPreferredSize.width();
    }
    const QSize size = QSize(width, height).expandedTo(smallest);
    const QPoint centred(area.left() + frame.left() + (room.width() - size.width()) / 2,
                         area.top() + frame.top() + (room.height() - size.height()) / 2);
    return {QRect(centred, size), smallest};
}

QByteArray toText(const QRect &geometry)
{
    return QByteArray::number(geometry.x()) + ',' + QByteArray::number(geometry.y()) + ','
           + QByteArray::number(geometry.width()) + ',' + QByteArray::number(geometry.height());
}

std::optional<QRect> fromText(const QByteArray &text)
{
    const QList<QByteArray> parts = text.split(',');
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

} // namespace WindowPlacement
