/*
 * Reduces the colours of a set of RGB32 images to one shared palette. addImage adds each pixel to
 * a bin keyed by the top six bits of each channel. makePalette turns the bin sums into mean
 * colours, keeps the commonest large colours exact, splits the rest by median cut, refines the
 * free entries and fills a bin-to-index table, which map then reads for each pixel. Every image
 * must be added before the first makePalette, because the bins are averaged only once.
 */
#include "ColorQuantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr int BinCount = 1 << 18;
// A colour covering this share of all pixels keeps an exact entry of its own.
constexpr double LargeAreaShare = 1.0 / 200;
constexpr int RefineRounds = 4;

// Green differences show most, blue least.
double distance(double r1, double g1, double b1, double r2, double g2, double b2)
{
    const double dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
    // A difference of 10 in green scores 400, in blue 300 and in red 200; the value is only
    // compared, so no square root is taken.
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}

QRgb roundedColor(double r, double g, double b)
{
    return qRgb(int(std::lround(r)), int(std::lround(g)), int(std::lround(b)));
}

} // namespace

struct ColorQuantizer::Box
{
    std::vector<int> bins;
    double error = 0;
    int axis = 0;
};

ColorQuantizer::ColorQuantizer() : m_bins(BinCount) {}

int ColorQuantizer::binOf(QRgb color)
{
    // Drops the two low bits of each channel: (255, 128, 0) goes to 63·4096 + 32·64 + 0 = 260096.
    return ((qRed(color) >> 2) << 12) | ((qGreen(color) >> 2) << 6) | (qBlue(color) >> 2);
}

void ColorQuantizer::addImage(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            Bin &bin = m_bins[binOf(line[x])];
            bin.r += qRed(line[x]);
            bin.g += qGreen(line[x]);
            bin.b += qBlue(line[x]);
            ++bin.count;
        }
    }
    m_total += uint64_t(image.width()) * image.height();
}

QVector<QRgb> ColorQuantizer::makePalette(int maxColors)
{
    buildBins();
    std::vector<int> byCount = m_used;
    std::sort(byCount.begin(), byCount.end(),
              [this](int a, int b) { return m_bins[a].count > m_bins[b].count; });

    QVector<QRgb> palette;
    if (int(byCount.size()) <= maxColors) {
        for (int index : byCount)
            palette.append(roundedColor(m_bins[index].r, m_bins[index].g, m_bins[index].b));
    } else {
        size_t fixed = 0;
        // At most a quarter of the entries go to exact colours, and each must cover at least 1/200
        // of all pixels: ten 100×100 frames need 500 pixels in one bin. The list is sorted, so the
        // first bin below that share ends the run.
        while (fixed < byCount.size() && int(fixed) < maxColors / 4 &&
               m_bins[byCount[fixed]].count >= LargeAreaShare * m_total) {
            const Bin &bin = m_bins[byCount[fixed++]];
            palette.append(roundedColor(bin.r, bin.g, bin.b));
        }
        // There are more bins than maxColors and at most maxColors/4 fixed ones, so at least three
        // quarters of maxColors bins are left for median cut.
        const std::vector<int> rest(byCount.begin() + fixed, byCount.end());
        palette += medianCut(maxColors - int(fixed), rest);
        // The exact entries sit at the front, so refine moves only the entries from index fixed
        // onwards.
        refine(palette, int(fixed));
    }

    // Bins that were never added map to entry 0.
    m_lookup.assign(BinCount, 0);
    for (int index : m_used)
        m_lookup[index] = int16_t(nearest(palette, m_bins[index].r, m_bins[index].g, m_bins[index].b));
    return palette;
}

std::vector<uint8_t> ColorQuantizer::map(const QImage &image) const
{
    std::vector<uint8_t> indices;
    indices.reserve(size_t(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            indices.push_back(uint8_t(m_lookup[binOf(line[x])]));
    }
    return indices;
}

// Turns the sums of each bin into its mean colour and lists the bins in use.
void ColorQuantizer::buildBins()
{
    // Once m_used is filled the sums are already means, and a second pass would divide them again.
    if (!m_used.empty())
        return;
    for (int i = 0; i < BinCount; ++i) {
        Bin &bin = m_bins[i];
        if (bin.count == 0)
            continue;
        bin.r /= bin.count;
        bin.g /= bin.count;
        bin.b /= bin.count;
        m_used.push_back(i);
    }
}

QVector<QRgb> ColorQuantizer::medianCut(int boxCount, const std::vector<int> &binIndices) const
{
    // For each channel, the sum of squares minus the squared sum over the weight gives count times
    // variance; error adds the three, and axis picks the widest.
    auto measure = [this](Box &box) {
        std::array<double, 3> sum{}, squares{};
        double weight = 0;
        for (int index : box.bins) {
            const Bin &bin = m_bins[index];
            const double c[3] = {bin.r, bin.g, bin.b};
            for (int k = 0; k < 3; ++k) {
                sum[k] += c[k] * bin.count;
                squares[k] += c[k] * c[k] * bin.count;
            }
            weight += bin.count;
        }
        box.error = 0;
        double widest = -1;
        for (int k = 0; k < 3; ++k) {
            const double spread = squares[k] - sum[k] * sum[k] / weight;
            box.error += spread;
            if (spread > widest) {
                widest = spread;
                box.axis = k;
            }
        }
    };
    auto channel = [this](int index, int axis) {
        const Bin &bin = m_bins[index];
        return axis == 0 ? bin.r : axis == 1 ? bin.g : bin.b;
    };

    std::vector<Box> boxes(1);
    boxes[0].bins = binIndices;
    measure(boxes[0]);
    // Each pass splits the box with the largest error. The loop stops early, giving fewer colours,
    // when that box is a single bin or has no spread.
    while (int(boxes.size()) < boxCount) {
        auto worst = std::max_element(boxes.begin(), boxes.end(),
                                      [](const Box &a, const Box &b) { return a.error < b.error; });
        if (worst->bins.size() < 2 || worst->error <= 0)
            break;
        Box &box = *worst;
        std::sort(box.bins.begin(), box.bins.end(),
                  [&](int a, int b) { return channel(a, box.axis) < channel(b, box.axis); });
        uint64_t total = 0, half = 0;
        for (int index : box.bins)
            total += m_bins[index].count;
        size_t split = 0;
        // Walks up the sorted bins until half the pixels are passed, always leaving at least one
        // bin above: counts 1, 1, 8 give a total of 10 and stop at split 2, so the boxes are {1,
        // 1} and {8}.
        while (split + 1 < box.bins.size() && half * 2 < total)
            half += m_bins[box.bins[split++]].count;
        // If the first bin holds half the pixels or more, split is still 0; raising it to 1 keeps
        // the lower box from being empty.
        split = std::max<size_t>(split, 1);
        Box upper;
        upper.bins.assign(box.bins.begin() + split, box.bins.end());
        box.bins.resize(split);
        measure(box);
        measure(upper);
        boxes.push_back(std::move(upper));
    }

    QVector<QRgb> colors;
    for (const Box &box : boxes) {
        double r = 0, g = 0, b = 0, weight = 0;
        for (int index : box.bins) {
            const Bin &bin = m_bins[index];
            r += bin.r * bin.count;
            g += bin.g * bin.count;
            b += bin.b * bin.count;
            weight += bin.count;
        }
        colors.append(roundedColor(r / weight, g / weight, b / weight));
    }
    return colors;
}

// Moves each free entry to the mean of the colours nearest to it.
void ColorQuantizer::refine(QVector<QRgb> &palette, int fixedCount) const
{
    // Each round assigns every used bin to its nearest entry, fixed ones included, then moves only
    // the free entries to the weighted mean of their bins. An entry that no bin chose keeps its
    // colour.
    for (int round = 0; round < RefineRounds; ++round) {
        std::vector<std::array<double, 4>> sums(palette.size());
        for (int index : m_used) {
            const Bin &bin = m_bins[index];
            auto &sum = sums[nearest(palette, bin.r, bin.g, bin.b)];
            sum[0] += bin.r * bin.count;
            sum[1] += bin.g * bin.count;
            sum[2] += bin.b * bin.count;
            sum[3] += bin.count;
        }
        for (int i = fixedCount; i < palette.size(); ++i) {
            if (sums[i][3] > 0)
                palette[i] =
                    roundedColor(sums[i][0] / sums[i][3], sums[i][1] / sums[i][3], sums[i][2] / sums[i][3]);
        }
    }
}

int ColorQuantizer::nearest(const QVector<QRgb> &palette, double r, double g, double b) const
{
    // On a tie the earlier entry wins, since only a strictly smaller distance replaces it.
    int best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const double d = distance(r, g, b, qRed(palette[i]), qGreen(palette[i]), qBlue(palette[i]));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}
