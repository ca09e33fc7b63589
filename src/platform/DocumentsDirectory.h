#pragma once

#include <QString>

/// The app's own documents folder (photos live here).
class DocumentsDirectory
{
public:
    virtual ~DocumentsDirectory() = default;
    /// Absolute path of the folder; it exists once this returns.
    virtual QString path() const = 0;
};
