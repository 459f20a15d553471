// draw-pictures FOLDER [YUNSHU_FOLDER]: draws Search.png, About.png, Exit.png and
// background.png into FOLDER, and yunshu.png into YUNSHU_FOLDER when given. The same
// program always writes the same bytes.
#include "pictures.h"

#include "png_chunks.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QImageWriter>
#include <QSaveFile>

#include <cstdio>
#include <functional>

namespace {

// Qt adds a physical-size chunk that nothing here wants; every chunk carries its
// own CRC, so keeping just header, data and end leaves a valid file.
QByteArray keepImageChunks(const QByteArray &png)
{
    const PngChunks walked = readPngChunks({png.constData(), static_cast<std::size_t>(png.size())});
    if (walked.problem != PngProblem::None)
        return {};
    QByteArray kept(kPngSignature.data(), static_cast<qsizetype>(kPngSignature.size()));
    for (const PngChunk &chunk : walked.chunks) {
        if (chunk.type == "IHDR" || chunk.type == "IDAT" || chunk.type == "IEND")
            kept.append(chunk.whole.data(), static_cast<qsizetype>(chunk.whole.size()));
    }
    return kept;
}

bool writePicture(const QImage &image, const QString &path)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0); // the smallest file; decoding speed does not change
    if (!writer.write(image)) {
        std::fprintf(stderr, "draw-pictures: %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    const QByteArray png = keepImageChunks(encoded);
    if (png.isEmpty()) {
        std::fprintf(stderr, "draw-pictures: %s: the PNG encoder gave malformed output\n", qPrintable(path));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit()) {
        std::fprintf(stderr, "draw-pictures: %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: draw-pictures FOLDER [YUNSHU_FOLDER]\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i)
        if (!QDir(QString::fromLocal8Bit(argv[i])).exists()) {
            std::fprintf(stderr, "draw-pictures: %s: no such folder\n", argv[i]);
            return 1;
        }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const struct {
        const char *name;
        std::function<QImage()> draw;
    } pictures[] = {
        {"Search.png", drawSearchIcon},
        {"About.png", drawAboutIcon},
        {"Exit.png", drawExitIcon},
        {"background.png", drawBackground},
    };
    bool allWritten = true;
    for (const auto &picture : pictures)
        allWritten = writePicture(picture.draw(), folder.filePath(QString::fromLatin1(picture.name))) && allWritten;
    if (argc == 3)
        allWritten = writePicture(drawYunshuIcon(), QDir(QString::fromLocal8Bit(argv[2])).filePath("yunshu.png"))
                     && allWritten;
    return allWritten ? 0 : 1;
}
