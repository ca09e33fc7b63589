/*
 * Counts the requests, remembers the last suggested name and queues a separate answer for each
 * request.
 */
#include "PreparedSaveFileChooser.h"

#include <QMetaObject>

void PreparedSaveFileChooser::chooseSaveFile(const QString &suggestedName, const QString &)
{
    ++m_requestCount;
    m_lastSuggestedName = suggestedName;
    // Copied now, so preparing another file later does not change this answer.
    const QUrl answer = m_preparedFile;
    // Later, as a dialog answers.
    QMetaObject::invokeMethod(
        this,
        [this, answer] {
            if (answer.isEmpty())
                emit cancelled();
            else
                emit fileChosen(answer);
        },
        Qt::QueuedConnection);
}
