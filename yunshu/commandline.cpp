#include "commandline.h"

#include "rhymes/lexicon.h"

#include <QCommandLineParser>
#include <QCoreApplication>

StartOptions startOptions(const QCoreApplication &application)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "The rhyme book: words that rhyme with Chinese characters or pinyin."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption lexicon(QStringLiteral("lexicon"),
                                     QCoreApplication::translate("main", "Read the words from FILE."),
                                     QCoreApplication::translate("main", "FILE"));
    parser.addOption(lexicon);
    parser.addPositionalArgument(QStringLiteral("words"),
                                 QCoreApplication::translate("main", "Characters or pinyin to search at once."),
                                 QStringLiteral("[WORD…]"));
    parser.process(application);
    return {parser.isSet(lexicon) ? parser.value(lexicon)
                           : QString::fromStdString(rhymes::defaultLexiconPath(
                               QCoreApplication::applicationDirPath().toStdString())),
            parser.positionalArguments().join(u' ')};
}
