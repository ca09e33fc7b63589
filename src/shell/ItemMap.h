#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QQuickItem;
class QQuickWindow;

/// A file that tells an outside test driver where the window's named items
/// are, so that it can press them with real input events of the window
/// system (a scripted run of the real program, on the real radio).
///
/// One line per named item a user can see: the slash-joined objectNames
/// from the window down to it, its screen rectangle (x, y, width, height in
/// logical pixels), 1 or 0 for enabled, 1, 0 or - for checked (- where the
/// item has no such state), and its text, tab-separated. Typed
/// text (text fields) is never written: it may be a PIN. The file is
/// replaced whole, and only when a line changed.
class ItemMap : public QObject
{
    Q_OBJECT

public:
    /// How often the window is looked at.
    static constexpr int kIntervalMs = 200;

    ItemMap(QQuickWindow *window, QString path, QObject *parent = nullptr);

    /// The lines of the items \a window shows now.
    static QString describe(QQuickWindow *window);
    /// Writes the file if it changed; false when it could not be written.
    bool refresh();

private:
    QQuickWindow *m_window;
    QString m_path;
    QString m_written;
    QTimer m_timer;
};
