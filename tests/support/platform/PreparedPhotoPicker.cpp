/*
 * Answers photo requests from a prepared URL through the event loop; requests made while an answer
 * is queued are counted but share that one answer.
 */
#include "PreparedPhotoPicker.h"

#include <QMetaObject>

void PreparedPhotoPicker::setPreparedFile(const QUrl &fileUrl)
{
    m_preparedFile = fileUrl;
    emit preparedFileChanged();
}

void PreparedPhotoPicker::pickPhoto()
{
    ++m_requestCount;
    emit requestCountChanged();
    if (m_answerPending)
        return;
    m_answerPending = true;
    // Later, as a dialog answers: the caller's own state is settled first.
    QMetaObject::invokeMethod(this, &PreparedPhotoPicker::answer, Qt::QueuedConnection);
}

void PreparedPhotoPicker::answer()
{
    m_answerPending = false;
    // Read only now, so a file prepared after the request still counts.
    if (m_preparedFile.isEmpty())
        emit cancelled();
    else
        emit photoPicked(m_preparedFile);
}
