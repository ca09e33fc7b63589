#pragma once

#include <QQuickItem>
#include <QString>

/// The first visible item named \a name in the tree under \a root (itself
/// included), as a user would find it on the screen; null when none shows.
inline QQuickItem *findVisible(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findVisible(child, name))
            return found;
    }
    return nullptr;
}
