#pragma once

#include "platform/SaveFileChooser.h"

/// A save dialog without a user, for tests: every request is answered one
/// event loop turn later with the prepared file, or cancelled when none is.
class PreparedSaveFileChooser : public SaveFileChooser
{
    Q_OBJECT

public:
    using SaveFileChooser::SaveFileChooser;

    void setPreparedFile(const QUrl &fileUrl) { m_preparedFile = fileUrl; }
    int requestCount() const { return m_requestCount; }
    QString lastSuggestedName() const { return m_lastSuggestedName; }

    void chooseSaveFile(const QString &suggestedName, const QString &nameFilter) override;

private:
    QUrl m_preparedFile;
    int m_requestCount = 0;
    QString m_lastSuggestedName;
};
