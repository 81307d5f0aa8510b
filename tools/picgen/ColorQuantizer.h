#pragma once
#include <QImage>
#include <QVector>
#include <cstdint>
#include <vector>

// One palette for all frames of an animation, so that colours do not flicker from frame to frame.
// Median cut followed by a few rounds of k-means; colours that cover large areas (a flag's
// stripes, the white background) get entries of their own and stay exact. No dithering: flat
// areas stay flat, which also keeps the files small.
class ColorQuantizer
{
public:
    ColorQuantizer();

    void addImage(const QImage &image); // RGB32
    QVector<QRgb> makePalette(int maxColors);
    std::vector<uint8_t> map(const QImage &image) const; // indices into the palette made last

private:
    struct Bin
    {
        double r = 0, g = 0, b = 0;
        uint32_t count = 0;
    };
    struct Box;

    static int binOf(QRgb color);
    void buildBins();
    QVector<QRgb> medianCut(int boxes, const std::vector<int> &binIndices) const;
    void refine(QVector<QRgb> &palette, int fixedCount) const;
    int nearest(const QVector<QRgb> &palette, double r, double g, double b) const;

    std::vector<Bin> m_bins; // 6 bits per channel
    std::vector<int> m_used;
    uint64_t m_total = 0;
    std::vector<int16_t> m_lookup; // bin -> palette index
};
