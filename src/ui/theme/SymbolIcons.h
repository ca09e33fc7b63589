#pragma once

#include <QString>

#include <optional>

/// The system-symbol names the screens use, drawn with glyphs of the
/// embedded Material Design Icons font.
class SymbolIcons
{
public:
    /// How the glyph is framed where the font has no circled form of it.
    enum class Frame {
        none,
        ring,
        disc,
    };

    struct Entry
    {
        QString glyph;
        Frame frame = Frame::none;
    };

    /// The glyph for \a symbolName, or none for a name the table lacks.
    static std::optional<Entry> lookup(const QString &symbolName);
};
