// Compares two pictures pixel by pixel, allowing each channel to differ by one level: the
// painter's anti-aliasing rounds a soft edge differently on different processors, so a
// redrawn picture may not match the committed one byte for byte. Anything more is drift.

#include <QCoreApplication>
#include <QImage>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>

namespace {

int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        err << "usage: same_picture EXPECTED.png ACTUAL.png\n";
        return 2;
    }
    const QImage expected(arguments[1]);
    const QImage actual(arguments[2]);
    for (const auto &[image, path] : {std::pair{expected, arguments[1]}, std::pair{actual, arguments[2]}}) {
        if (image.isNull()) {
            err << "cannot read the picture " << path << "\n";
            return 1;
        }
    }
    if (expected.size() != actual.size() || expected.format() != actual.format()) {
        err << "the pictures differ in size or format\n";
        return 1;
    }
    const QImage a = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage b = actual.convertToFormat(QImage::Format_ARGB32);
    int offByOne = 0;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int distance = channelDistance(a.pixel(x, y), b.pixel(x, y));
            worst = std::max(worst, distance);
            offByOne += distance == 1;
        }
    if (worst > 1) {
        err << "the pictures differ by up to " << worst << " levels in a channel\n";
        return 1;
    }
    QTextStream(stdout) << offByOne << " pixels differ by one level\n";
    return 0;
}
