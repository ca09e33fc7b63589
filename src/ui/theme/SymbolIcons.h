#pragma once

#include "AppTheme.h"

#include <QString>

#include <optional>

/// The system-symbol names the screens use, drawn with glyphs of the
/// embedded Material Design Icons font.
class SymbolIcons
{
public:
    struct Entry
    {
        QString glyph;
        AppTheme::IconFrame frame = AppTheme::IconFrame::Unframed;
    };

    /// The glyph for \a symbolName, or none for a name the table lacks.
    static std::optional<Entry> lookup(const QString &symbolName);
};
