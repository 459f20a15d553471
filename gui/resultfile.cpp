#include "resultfile.h"

#include <QByteArrayView>
#include <QFile>
#include <QStringDecoder>

#include <optional>

namespace {

// Stateless: a line that ends inside a character is an error, not a character held over.
constexpr QStringConverter::Flags lineFlags = QStringConverter::Flag::Stateless
                                            | QStringConverter::Flag::ConvertInitialBom;

QString decodeLine(QByteArrayView line)
{
    QStringDecoder utf8(QStringConverter::Utf8, lineFlags);
    const QString asUtf8 = utf8.decode(line);
    if (!utf8.hasError())
        return asUtf8;
    QStringDecoder chinese("GB18030", lineFlags);
    const QString asChinese = chinese.decode(line);
    return chinese.isValid() && !chinese.hasError() ? asChinese : asUtf8;
}

}  // namespace

QString decodeResult(const QByteArray &bytes)
{
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);
        return decoder.decode(bytes);
    }
    // A file that is UTF-8 throughout is UTF-8 line by line too: one pass for the usual case.
    QStringDecoder utf8(QStringConverter::Utf8, lineFlags);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;

    text.clear();
    const QByteArrayView all(bytes);
    qsizetype start = 0;
    while (start < all.size()) {
        const qsizetype lineFeed = all.indexOf('\n', start);
        const qsizetype next = lineFeed < 0 ? all.size() : lineFeed + 1;
        text += decodeLine(all.sliced(start, next - start));
        start = next;
    }
    return text;
}

ResultFile readResultFile(const QString &fileName)
{
    ResultFile result;
    QFile file;
    const FileOpening opening = openRegularFile(file, fileName);
    switch (opening.result) {
    case FileOpening::Result::Missing:
        result.status = ResultFile::State::Missing;
        return result;
    case FileOpening::Result::NotRegular:
        result.status = ResultFile::State::NotRegular;
        result.type = opening.type;
        return result;
    case FileOpening::Result::Failed:
        result.status = ResultFile::State::Unreadable;
        result.reason = opening.reason;
        return result;
    case FileOpening::Result::Opened:
        break;
    }

    // What the file held when it was opened, and no more, however it grows meanwhile.
    const QByteArray bytes = file.read(opening.size);
    if (file.error() != QFileDevice::NoError) {
        result.status = ResultFile::State::Unreadable;
        result.reason = file.errorString();
        return result;
    }

    result.status = ResultFile::State::Read;
    result.text = decodeResult(bytes);
    // Lines end at LF; a CR right before it goes with it, any other CR stays in its line.
    result.text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!result.text.isEmpty() && !result.text.endsWith(u'\n'))
        result.text += u'\n';
    return result;
}
