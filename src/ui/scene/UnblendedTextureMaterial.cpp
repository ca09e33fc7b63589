/*
 * Draws a texture with Qt Quick's built-in opaque shaders but with blending turned off in the
 * pipeline state. The material supplies the type and creates the shader object, which then fills
 * the matrix, binds the texture and changes the pipeline as the renderer calls it. Callers ask
 * available() first, since the shader files are looked up by resource path.
 */
#include "UnblendedTextureMaterial.h"

#include <QFile>
#include <QSGMaterialShader>

#include <cstring>

namespace {

// Built into Qt Quick for QSGOpaqueTextureMaterial: a matrix at the start of
// the uniform buffer, the texture at binding 1.
const QString kVertexShader = QStringLiteral(":/qt-project.org/scenegraph/shaders_ng/opaquetexture.vert.qsb");
const QString kFragmentShader = QStringLiteral(":/qt-project.org/scenegraph/shaders_ng/opaquetexture.frag.qsb");
constexpr int kTextureBinding = 1;
// A 4 by 4 matrix of floats: 16 values of 4 bytes.
constexpr int kMatrixBytes = 64;

class UnblendedTextureShader : public QSGMaterialShader
{
public:
    UnblendedTextureShader()
    {
        // Without this flag the renderer would not call updateGraphicsPipelineState(), and
        // blending would stay as it was.
        setFlag(UpdatesGraphicsPipelineState);
        setShaderFileName(VertexStage, kVertexShader);
        setShaderFileName(FragmentStage, kFragmentShader);
    }

    // Returns true only when the buffer was written, which tells the renderer to upload it.
    bool updateUniformData(RenderState &state, QSGMaterial *, QSGMaterial *) override
    {
        if (!state.isMatrixDirty())
            return false;
        const QMatrix4x4 matrix = state.combinedMatrix();
        std::memcpy(state.uniformData()->data(), matrix.constData(), kMatrixBytes);
        return true;
    }

    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *newMaterial,
                            QSGMaterial *) override
    {
        if (binding != kTextureBinding)
            return;
        const auto *material = static_cast<UnblendedTextureMaterial *>(newMaterial);
        QSGTexture *t = material->texture();
        if (!t)
            return;
        t->setFiltering(material->filtering());
        t->setMipmapFiltering(material->mipmapFiltering());
        t->setHorizontalWrapMode(material->horizontalWrapMode());
        t->setVerticalWrapMode(material->verticalWrapMode());
        // Queues any pending upload of the texture's data, which must happen before the texture is
        // sampled.
        t->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = t;
    }

    bool updateGraphicsPipelineState(RenderState &, GraphicsPipelineState *ps, QSGMaterial *, QSGMaterial *) override
    {
        ps->blendEnable = false;
        return true;
    }
};

} // namespace

bool UnblendedTextureMaterial::available()
{
    // Looked up on the first call only; later calls reuse the answer.
    static const bool found = QFile::exists(kVertexShader) && QFile::exists(kFragmentShader);
    return found;
}

QSGMaterialType *UnblendedTextureMaterial::type() const
{
    // The renderer tells materials apart by this address, so it must be one shared object,
    // distinct from the stock material's.
    static QSGMaterialType type;
    return &type;
}

QSGMaterialShader *UnblendedTextureMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new UnblendedTextureShader;
}
