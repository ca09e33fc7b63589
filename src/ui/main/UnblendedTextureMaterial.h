#pragma once

#include <QSGOpaqueTextureMaterial>

/// Draws its texture as it is, replacing what lies under it: blending is
/// switched off, which the stock opaque material leaves on when the scene
/// has no depth buffer. A plain copy of an image texture, texel for pixel
/// and unblended, is what Mesa's software rasteriser copies row by row
/// instead of running a shader per pixel; blended, it costs a full-window
/// blend every frame.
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
