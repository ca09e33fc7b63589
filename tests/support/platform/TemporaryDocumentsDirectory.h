#pragma once

#include "platform/DocumentsDirectory.h"

#include <QTemporaryDir>

/// A fresh folder that is removed with this object, for tests.
class TemporaryDocumentsDirectory final : public DocumentsDirectory
{
public:
    QString path() const override { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
