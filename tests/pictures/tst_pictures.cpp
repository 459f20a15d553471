// Checks the committed pictures in gui/: file structure, header values and the
// pixels that the window relies on.
#include "png_chunks.h"

#include <QFile>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <string_view>

namespace {

QString picturePath(const QString &name)
{
    return QStringLiteral(PICTURES_DIR "/") + name;
}

std::string_view bytesOf(const QByteArray &bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QImage loadPicture(const QString &name)
{
    QImage image(picturePath(name), "PNG");
    if (!image.isNull())
        image = image.convertToFormat(QImage::Format_ARGB32);
    return image;
}

} // namespace

class PictureTest : public QObject {
    Q_OBJECT

private slots:
    void fileStructure_data();
    void fileStructure();
    void malformedFilesAreNamed_data();
    void malformedFilesAreNamed();
    void iconEdges_data();
    void iconEdges();
    void aboutDiscIsFlatGreyWithLetterCutOut();
    void backgroundIsOpaqueWithWhiteMiddleLeft();
};

void PictureTest::fileStructure_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("Search.png") << 256 << 256;
    QTest::newRow("About.png") << 512 << 512;
    QTest::newRow("Exit.png") << 128 << 128;
    QTest::newRow("background.png") << 640 << 480;
}

void PictureTest::fileStructure()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFile file(picturePath(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName() + ": " + file.errorString()));
    const QByteArray bytes = file.readAll();
    const PngChunks walked = readPngChunks(bytesOf(bytes));
    QVERIFY2(walked.problem == PngProblem::None, pngProblemText(walked.problem));
    for (const PngChunk &chunk : walked.chunks)
        QCOMPARE(chunk.storedCrc, pngCrc(chunk));

    // Header, one or more image-data chunks, end: nothing else.
    QStringList types;
    for (const PngChunk &chunk : walked.chunks)
        types << QString::fromLatin1(chunk.type.data(), static_cast<qsizetype>(chunk.type.size()));
    QStringList expected{"IHDR"};
    for (qsizetype i = 2; i < std::max<qsizetype>(types.size(), 3); ++i)
        expected << "IDAT";
    expected << "IEND";
    QCOMPARE(types, expected);

    const std::string_view header = walked.chunks.front().data;
    QCOMPARE(header.size(), std::size_t{13});
    QCOMPARE(pngBigEndian(header, 0), quint32(width));
    QCOMPARE(pngBigEndian(header, 4), quint32(height));
    QCOMPARE(int(header.at(8)), 8);  // bit depth
    QCOMPARE(int(header.at(9)), 6);  // colour type: truecolour with alpha
    QCOMPARE(int(header.at(10)), 0); // compression
    QCOMPARE(int(header.at(11)), 0); // filter
    QCOMPARE(int(header.at(12)), 0); // interlace

    // The data must also decode, to the size the header promises.
    const QImage image = loadPicture(QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(image.size(), QSize(width, height));
}

void PictureTest::malformedFilesAreNamed_data()
{
    QFile file(picturePath(QStringLiteral("Exit.png")));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName() + ": " + file.errorString()));
    const QByteArray good = file.readAll();
    const qsizetype endChunk = good.size() - 12;
    QCOMPARE(good.mid(endChunk + 4, 4), QByteArray("IEND"));

    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("problem");
    QTest::newRow("well formed") << good << int(PngProblem::None);
    QTest::newRow("no signature") << good.mid(1) << int(PngProblem::NoSignature);
    QTest::newRow("empty file") << QByteArray() << int(PngProblem::NoSignature);
    QTest::newRow("cut inside a chunk") << good.left(good.size() - 20) << int(PngProblem::TruncatedChunk);
    QTest::newRow("cut inside the end chunk") << good.left(good.size() - 1) << int(PngProblem::TruncatedChunk);
    QTest::newRow("no end chunk") << good.left(endChunk) << int(PngProblem::NoEndChunk);
    QTest::newRow("bytes after the end") << good + QByteArray("x") << int(PngProblem::BytesAfterEnd);
}

// The walker that the generator trims with and this test checks with tells a
// malformed file from a good one, and says how it is malformed.
void PictureTest::malformedFilesAreNamed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, problem);
    const PngChunks walked = readPngChunks(bytesOf(bytes));
    QCOMPARE(QString::fromLatin1(pngProblemText(walked.problem)),
             QString::fromLatin1(pngProblemText(static_cast<PngProblem>(problem))));
}

void PictureTest::iconEdges_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("search") << "Search.png";
    QTest::newRow("about") << "About.png";
    QTest::newRow("exit") << "Exit.png";
}

void PictureTest::iconEdges()
{
    QFETCH(QString, name);
    const QImage icon = loadPicture(name);
    QVERIFY2(!icon.isNull(), qPrintable(name + " does not load"));
    const int last = icon.width() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        QCOMPARE(qAlpha(icon.pixel(corner)), 0);

    // Soft edges: some pixels are neither clear nor solid. A picture drawn without
    // anti-aliasing has none, and looks jagged when the toolbar scales it down.
    int opaque = 0;
    int partial = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const int alpha = qAlpha(icon.pixel(x, y));
            opaque += alpha == 255;
            partial += alpha > 0 && alpha < 255;
        }
    }
    QVERIFY2(opaque > icon.width() * icon.height() / 10, "hardly anything is drawn");
    QVERIFY2(partial > icon.width(), "edges are not anti-aliased");
}

void PictureTest::aboutDiscIsFlatGreyWithLetterCutOut()
{
    const QImage about = loadPicture("About.png");
    QVERIFY(!about.isNull());
    int insideDisc = 0;
    int cutOut = 0;
    for (int y = 0; y < about.height(); ++y) {
        for (int x = 0; x < about.width(); ++x) {
            const QRgb pixel = about.pixel(x, y);
            if (qAlpha(pixel) == 255 && (qRed(pixel) != 51 || qGreen(pixel) != 51 || qBlue(pixel) != 51))
                QFAIL(qPrintable(QString("pixel %1,%2 is not RGB 51, 51, 51").arg(x).arg(y)));
            const int dx = x - 256;
            const int dy = y - 256;
            if (dx * dx + dy * dy < 230 * 230) {
                ++insideDisc;
                cutOut += qAlpha(pixel) == 0;
            }
        }
    }
    // Nearly filling the square: solid close to each edge's middle.
    for (const QPoint nearEdge : {QPoint(256, 16), QPoint(256, 495), QPoint(16, 256), QPoint(495, 256)})
        QCOMPARE(qAlpha(about.pixel(nearEdge)), 255);
    // The letter is a real hole, not a lighter mark: a few percent of the disc.
    QVERIFY2(cutOut > insideDisc / 30, qPrintable(QString("only %1 clear pixels inside the disc").arg(cutOut)));
    QVERIFY2(cutOut < insideDisc / 4, qPrintable(QString("%1 clear pixels inside the disc").arg(cutOut)));
}

void PictureTest::backgroundIsOpaqueWithWhiteMiddleLeft()
{
    const QImage background = loadPicture("background.png");
    QVERIFY(!background.isNull());
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            if (qAlpha(background.pixel(x, y)) != 255)
                QFAIL(qPrintable(QString("pixel %1,%2 is not opaque").arg(x).arg(y)));

    // The result view sits over the middle left: ink there would be cut off
    // at the view's edges, so that part stays plain.
    const QRect middleLeft(0, 145, 320, 150);
    for (int y = middleLeft.top(); y <= middleLeft.bottom(); ++y)
        for (int x = middleLeft.left(); x <= middleLeft.right(); ++x)
            if (background.pixel(x, y) != qRgb(255, 255, 255))
                QFAIL(qPrintable(QString("pixel %1,%2 in the middle left is not white").arg(x).arg(y)));

    // And the motifs are there: a good share of the picture carries ink.
    int inked = 0;
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            inked += qGray(background.pixel(x, y)) < 200;
    QVERIFY2(inked > background.width() * background.height() / 25, qPrintable(QString("%1 inked pixels").arg(inked)));
}

QTEST_GUILESS_MAIN(PictureTest)
#include "tst_pictures.moc"
