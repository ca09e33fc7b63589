#pragma once

#include "platform/PhotoPicker.h"

/// A picker without a user, for tests: every request is answered one event
/// loop turn later with the prepared file, or cancelled when none is prepared.
class PreparedPhotoPicker : public PhotoPicker
{
    Q_OBJECT
    /// The answer to the next requests; empty cancels them.
    Q_PROPERTY(QUrl preparedFile READ preparedFile WRITE setPreparedFile NOTIFY preparedFileChanged)
    /// Requests made so far.
    Q_PROPERTY(int requestCount READ requestCount NOTIFY requestCountChanged)

public:
    using PhotoPicker::PhotoPicker;

    QUrl preparedFile() const { return m_preparedFile; }
    void setPreparedFile(const QUrl &fileUrl);
    int requestCount() const { return m_requestCount; }

    void pickPhoto() override;

signals:
    void preparedFileChanged();
    void requestCountChanged();

private:
    void answer();

    QUrl m_preparedFile;
    int m_requestCount = 0;
    bool m_answerPending = false;
};
