/*
 * Every timer tick walks the window's item tree depth-first and turns the named items in view into
 * lines of text. refresh() compares that text with the last one saved, so a still scene costs a
 * walk but no disk write. Item rectangles and the window's area are both in global coordinates, so
 * they compare directly.
 */
#include "ItemMap.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSaveFile>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace {

// What a user sees of an item: shown, not fully transparent, not empty.
bool seen(const QQuickItem *item)
{
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    // opacity() is the item's own value, without its ancestors', so a transparent parent is found
    // only by walking up.
    for (const QQuickItem *i = item; i; i = i->parentItem()) {
        if (i->opacity() <= 0)
            return false;
    }
    return true;
}

bool typedText(const QQuickItem *item)
{
    // inherits() also matches derived classes by name, so styled text fields count too.
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

QString oneLine(QString text)
{
    // A tab or line break left in the text would split the line into false fields.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

void describeItem(const QQuickItem *item, const QString &parentPath, const QRectF &window, QStringList &lines)
{
    // Hidden items hide their children, so the whole branch ends here. An empty item does not: its
    // children may still have a size.
    if (!item->isVisible())
        return;
    // Unnamed items pass on their parent's path: "a", an unnamed item, then "b" gives "a/b".
    QString path = parentPath;
    if (!item->objectName().isEmpty()) {
        path = parentPath.isEmpty() ? item->objectName() : parentPath + QLatin1Char('/') + item->objectName();
        const QRectF rect(item->mapToGlobal(QPointF(0, 0)), item->size());
        // An item scrolled or slid out of the window cannot be pressed.
        if (seen(item) && window.contains(rect.center())) {
            const QRect r = rect.toRect();
            const QString text = typedText(item) ? QString() : item->property("text").toString();
            const QVariant checked = item->property("checked");
            lines.append(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8")
                             .arg(path)
                             .arg(r.x())
                             .arg(r.y())
                             .arg(r.width())
                             .arg(r.height())
                             .arg(item->isEnabled() ? 1 : 0)
                             .arg(checked.isValid() ? QString::number(checked.toBool() ? 1 : 0) : QStringLiteral("-"))
                             .arg(oneLine(text)));
        }
    }
    for (const QQuickItem *child : item->childItems())
        describeItem(child, path, window, lines);
}

} // namespace

ItemMap::ItemMap(QQuickWindow *window, QString path, QObject *parent)
    : QObject(parent), m_window(window), m_path(std::move(path))
{
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ItemMap::refresh);
    m_timer.start();
}

QString ItemMap::describe(QQuickWindow *window)
{
    QStringList lines;
    if (window && window->isVisible()) {
        const QRectF area(window->mapToGlobal(QPoint(0, 0)), window->size());
        describeItem(window->contentItem(), QString(), area, lines);
    }
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool ItemMap::refresh()
{
    // m_written starts empty, so no file is written until a first item shows.
    const QString now = describe(m_window);
    if (now == m_written)
        return true;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(now.toUtf8()) < 0 || !file.commit())
        return false;
    // Set only after a successful commit, so a failed write is tried again at the next tick.
    m_written = now;
    return true;
}
