#pragma once

#include "DocumentsDirectory.h"

/// The app's own data folder (QStandardPaths::AppDataLocation).
class AppDataDocumentsDirectory final : public DocumentsDirectory
{
public:
    QString path() const override;
};
