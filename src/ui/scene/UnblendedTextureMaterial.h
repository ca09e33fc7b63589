#pragma once

#include <QSGOpaqueTextureMaterial>

/// Draws its texture as it is, replacing what lies under it: blending is
/// switched off, which the stock opaque material leaves on when the scene
/// has no depth buffer. An unblended window-sized texture, texel for pixel,
/// takes Mesa's software rasteriser's fast path for plain rectangles;
/// blended, it costs reading back and blending the whole window every frame.
///
/// Uses Qt Quick's own opaque-texture shaders; where they are not found
/// (\c available() false) callers keep the stock material.
class UnblendedTextureMaterial : public QSGOpaqueTextureMaterial
{
public:
    static bool available();

    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode renderMode) const override;
};
