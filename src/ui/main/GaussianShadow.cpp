/*
 * Turns the alpha of a picture into a soft shadow in one colour. The alpha is copied into floats,
 * blurred along rows and then along columns with the same weights, and written out as a tinted
 * image of the source's size and pixel ratio. The source's own colours play no part.
 */
#include "GaussianShadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Holds 2 * radius + 1 bell-curve weights with the centre at index radius: for radius 2, five
// weights centred on w[2].
std::vector<float> weights(int radius)
{
    const double deviation = std::max(0.00001, (radius + 1.0) / GaussianShadow::kDeviationDivisor);
    std::vector<float> w(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double value = std::exp(-double(i * i) / (2 * deviation * deviation));
        w[size_t(i + radius)] = float(value);
        sum += value;
    }
    // Scaled to a sum of 1, so the weights alone neither strengthen nor weaken an even area.
    for (float &value : w)
        value = float(value / sum);
    return w;
}

// One pass along rows (step 1) or columns (step width), zero outside.
std::vector<float> blurPass(const std::vector<float> &in, int width, int height, bool across,
                            const std::vector<float> &w, int radius)
{
    std::vector<float> out(in.size());
    const int length = across ? width : height;
    const int lines = across ? height : width;
    for (int line = 0; line < lines; ++line) {
        for (int at = 0; at < length; ++at) {
            float sum = 0;
            // Keeps p inside the line: at 1 of length 10 with radius 3, k runs from -1 to 3.
            for (int k = std::max(-radius, -at); k <= std::min(radius, length - 1 - at); ++k) {
                const int p = at + k;
                sum += w[size_t(k + radius)] * in[size_t(across ? line * width + p : p * width + line)];
            }
            // Applied in both passes, so kThickness acts twice on the result.
            out[size_t(across ? line * width + at : at * width + line)] =
                std::clamp(sum / GaussianShadow::kThickness, 0.0f, 1.0f);
        }
    }
    return out;
}

} // namespace

QImage GaussianShadow::of(const QImage &source, int radius, const QColor &color)
{
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = argb.width();
    const int height = argb.height();
    std::vector<float> alpha(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[size_t(y * width + x)] = float(qAlpha(line[x])) / 255.0f;
    }
    radius = std::max(0, radius);
    const std::vector<float> w = weights(radius);
    // Two passes replace a square kernel: radius 10 reads at most 42 samples per pixel instead of
    // 441.
    alpha = blurPass(blurPass(alpha, width, height, true, w, radius), width, height, false, w, radius);

    QImage shadow(width, height, QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(source.devicePixelRatio());
    const QColor rgb = color.toRgb();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float a = alpha[size_t(y * width + x)] * float(rgb.alphaF());
            // Premultiplied format needs colours scaled by alpha: red 200 at 0.5 is stored as 100.
            line[x] = qRgba(qRound(float(rgb.red()) * a), qRound(float(rgb.green()) * a),
                            qRound(float(rgb.blue()) * a), qRound(255.0f * a));
        }
    }
    return shadow;
}
