// Draws the package's pictures: one piece of the ring binding and the palette icon.
// Usage: spirella4_art <output folder>
#include <QDir>
#include <QImage>
#include <QVector>
#include <QtMath>
#include <cstdio>

namespace {

// 256 shades of grey, so that a pixel's index is its brightness.
QImage greyCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QVector<QRgb> greys;
    for (int i = 0; i < 256; ++i)
        greys << qRgb(i, i, i);
    image.setColorTable(greys);
    image.fill(255);
    return image;
}

// A cylinder lit from the front: darkest at its edges. Every row is the same, so pieces stacked
// on each other make one continuous spine.
void drawSpine(QImage &image)
{
    for (int x = 14; x <= 27; ++x) {
        const double t = (x - 14 + 0.5) / 14.0;
        const int shade = 0x28 + int(0x58 * std::sin(M_PI * t));
        for (int y = 0; y < image.height(); ++y)
            image.setPixel(x, y, shade);
    }
}

// Distance from a pixel centre to the loop's middle line: two straight wires, joined at the left
// by a half circle.
double distanceToLoop(double px, double py)
{
    const double cx = 7.0, cy = 19.0, radius = 3.5;
    if (px < cx)
        return std::abs(std::hypot(px - cx, py - cy) - radius);
    return std::min(std::abs(py - (cy - radius)), std::abs(py - (cy + radius)));
}

// Where the wire goes through the paper, its shadow shows.
void drawWireHole(QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 44; x < image.width(); ++x) {
            const double dx = (x + 0.5 - 48.0) / 3.5, dy = (y + 0.5 - 19.0) / 6.5;
            if (dx * dx + dy * dy <= 1.0)
                image.setPixel(x, y, 0x38);
        }
}

void drawWire(QImage &image)
{
    const double halfThickness = 1.8;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double d = distanceToLoop(x + 0.5, y + 0.5);
            if (d <= halfThickness)
                image.setPixel(x, y, 0x50 + int(0x90 * (1.0 - d / halfThickness)));
        }
}

QImage ringBinder()
{
    QImage image = greyCanvas(52, 38);
    drawSpine(image);
    drawWireHole(image);
    drawWire(image);
    return image;
}

// The sixteen colours of the classic palette.
enum Colour {
    Black,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Grey,
    Red,
    Lime,
    Yellow,
    Blue,
    Fuchsia,
    Aqua,
    White
};

QImage sixteenColourCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 0), qRgb(128, 0, 0), qRgb(0, 128, 0), qRgb(128, 128, 0), qRgb(0, 0, 128),
                         qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192), qRgb(128, 128, 128),
                         qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(0, 0, 255),
                         qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)});
    return image;
}

void fill(QImage &image, int left, int top, int right, int bottom, Colour colour)
{
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            image.setPixel(x, y, colour);
}

// A small ruled page with its binding, as the control looks.
QImage paletteIcon()
{
    QImage image = sixteenColourCanvas(24, 24);
    image.fill(Silver);
    fill(image, 5, 2, 22, 23, Grey); // shadow
    fill(image, 4, 1, 21, 22, White);
    fill(image, 4, 1, 6, 22, Maroon);
    for (int y = 5; y <= 21; y += 4)
        fill(image, 9, y, 21, y, Blue);
    fill(image, 12, 1, 12, 22, Red);
    for (int y = 3; y <= 19; y += 4) {
        fill(image, 2, y, 8, y, Grey);
        fill(image, 2, y + 1, 8, y + 1, Black);
        fill(image, 8, y, 8, y + 1, Black);
    }
    return image;
}

bool save(const QImage &image, const QString &path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "spirella4_art: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: spirella4_art <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path()))
        return 1;
    const bool ok = save(ringBinder(), out.filePath("RINGBINDER.png")) &&
                    save(paletteIcon(), out.filePath("TRINGNOTEBOOK.png"));
    return ok ? 0 : 1;
}
