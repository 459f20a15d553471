/*
 * Describes the program's options once and parses them twice. The first pass reads the raw argv,
 * before any application object exists, only to see whether --help or --version is asked. The
 * second pass reads the running application's arguments for the lexicon path and the words to
 * search. describeOptions serves both passes, so the help text and the accepted options always
 * agree.
 */
#include "commandline.h"

#include "rhymes/lexicon.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

QCommandLineOption lexiconOption()
{
    // Takes a value, shown as FILE in the help text.
    return QCommandLineOption(QStringLiteral("lexicon"), QCoreApplication::translate("main", "Read the words from FILE."),
                              QCoreApplication::translate("main", "FILE"));
}

void describeOptions(QCommandLineParser &parser, const QCommandLineOption &lexicon)
{
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "The rhyme book: words that rhyme with Chinese characters or pinyin."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(lexicon);
    parser.addPositionalArgument(QStringLiteral("words"),
                                 QCoreApplication::translate("main", "Characters or pinyin to search at once."),
                                 QStringLiteral("[WORD…]"));
}

}  // namespace

// Decodes argv with the local 8-bit encoding and calls parse, which neither prints nor exits. An
// unknown option makes parse fail, and the answer is then false.
bool asksForHelpOrVersion(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    describeOptions(parser, lexiconOption());
    // Qt's own options (-platform, --help-all) are unknown here: those go to the window's
    // application as before.
    return parser.parse(arguments)
        && (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version")));
}

StartOptions startOptions(const QCoreApplication &application)
{
    QCommandLineParser parser;
    const QCommandLineOption lexicon = lexiconOption();
    describeOptions(parser, lexicon);
    // process answers --help and --version and ends the program. On an unknown option it prints
    // the error and ends as well.
    parser.process(application);
    // Without --lexicon, the default path is worked out from the program's own folder. The
    // positional words are joined with spaces into one search.
    return {parser.isSet(lexicon) ? parser.value(lexicon)
                           : QString::fromStdString(rhymes::defaultLexiconPath(
                               QCoreApplication::applicationDirPath().toStdString())),
            parser.positionalArguments().join(u' ')};
}
