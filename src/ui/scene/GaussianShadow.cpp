/*
 * Builds a shadow image from another image's alpha channel. The alpha is copied into a float plane
 * from 0 to 1, blurred across the rows and then down the columns with the same weights, and
 * finally multiplied into the shadow colour. Splitting the blur in two costs two runs of 2 *
 * radius + 1 taps per pixel instead of a full square of them.
 */
#include "GaussianShadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<float> weights(int radius)
{
    // Radius 4 gives 5 / 3.3333, a deviation of about 1.5, over 9 weights. The lower bound keeps
    // the division below away from zero.
    const double deviation = std::max(0.00001, (radius + 1.0) / GaussianShadow::kDeviationDivisor);
    std::vector<float> w(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double value = std::exp(-double(i * i) / (2 * deviation * deviation));
        w[size_t(i + radius)] = float(value);
        sum += value;
    }
    // Divided by their sum, the weights add up to 1, so the blur itself neither gains nor loses
    // strength inside the image.
    for (float &value : w)
        value = float(value / sum);
    return w;
}

// Dividing by 0.98 lifts the result slightly: 0.49 becomes 0.5, and anything from 0.98 up is cut
// to 1.
float clampScaled(float sum)
{
    return std::clamp(sum / GaussianShadow::kThickness, 0.0f, 1.0f);
}

// Across each row, zero outside. Each output sums its taps in ascending order.
std::vector<float> blurRows(const std::vector<float> &in, int width, int height, const std::vector<float> &w,
                            int radius)
{
    std::vector<float> out(in.size());
    for (int y = 0; y < height; ++y) {
        const float *row = in.data() + size_t(y) * size_t(width);
        float *target = out.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            // The tap range is cut to the row: at x = 8 of width 10 with radius 4, k runs from -4
            // to 1. The weights are not rescaled for the lost taps, so alpha falls off at the
            // border.
            const int last = std::min(radius, width - 1 - x);
            for (int k = std::max(-radius, -x); k <= last; ++k)
                sum += w[size_t(k + radius)] * row[x + k];
            target[x] = clampScaled(sum);
        }
    }
    return out;
}

// Down each column, zero outside, in the same tap order as blurRows, but row
// by row so that memory is read in order (a column walk misses the cache on
// every tap).
std::vector<float> blurColumns(const std::vector<float> &in, int width, int height, const std::vector<float> &w,
                               int radius)
{
    std::vector<float> out(in.size());
    std::vector<float> sum(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        // One running sum per column, cleared for each output row.
        std::fill(sum.begin(), sum.end(), 0.0f);
        const int last = std::min(radius, height - 1 - y);
        for (int k = std::max(-radius, -y); k <= last; ++k) {
            const float weight = w[size_t(k + radius)];
            const float *row = in.data() + size_t(y + k) * size_t(width);
            for (int x = 0; x < width; ++x)
                sum[size_t(x)] += weight * row[x];
        }
        float *target = out.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            target[x] = clampScaled(sum[size_t(x)]);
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
    // A negative radius would give the weights a wrong size. Radius 0 leaves a single weight of 1,
    // so only the scaling acts.
    radius = std::max(0, radius);
    const std::vector<float> w = weights(radius);
    alpha = blurColumns(blurRows(alpha, width, height, w, radius), width, height, w, radius);

    QImage shadow(width, height, QImage::Format_ARGB32_Premultiplied);
    // The radius counts image pixels; the ratio is carried over so the shadow is laid out at the
    // source's logical size.
    shadow.setDevicePixelRatio(source.devicePixelRatio());
    const QColor rgb = color.toRgb();
    const float red = float(rgb.red());
    const float green = float(rgb.green());
    const float blue = float(rgb.blue());
    const float opacity = float(rgb.alphaF());
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The format is premultiplied, so colour channels shrink with alpha: red 200 at a =
            // 0.5 is stored as 100, with alpha 128.
            const float a = alpha[size_t(y * width + x)] * opacity;
            line[x] = qRgba(qRound(red * a), qRound(green * a), qRound(blue * a), qRound(255.0f * a));
        }
    }
    return shadow;
}
