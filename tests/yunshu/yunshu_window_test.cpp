// The rhyme book window on a small fixture lexicon: answers as the user types, what each
// option changes, copying, the keyboard, what it remembers, and what it says when it cannot answer.

#include "answermodel.h"
#include "answerview.h"
#include "checkpane.h"
#include "choicelist.h"
#include "history.h"
#include "problems.h"
#include "rhymes/traditional.h"
#include "searchfield.h"
#include "translations.h"
#include "typing.h"
#include "yunshuwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QTextBrowser>
#include <QClipboard>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QComboBox>
#include <QScrollBar>
#include <QLabel>
#include <QListView>
#include <QScreen>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTranslator>
#include <QAccessible>
#include <QtTest>

#include <sys/stat.h>

#include <memory>

namespace {

// The path comes in through a build-time macro; init() opens a fresh window on this lexicon before
// every test, so every expected answer below that does not remake the window is read from it.
const QString fixtureLexicon = QStringLiteral(FIXTURE_LEXICON);
// Technical and species words, words of five to nine characters, a word with two readings.
const QString taggedLexicon = QStringLiteral(TAGGED_LEXICON);
// Used only by aWordsTooltipHoldsItsExample, where the examples file beside this lexicon supplies
// the second line of a word's tooltip.
const QString orderedLexicon = QStringLiteral(ORDERED_LEXICON);  // with examples.txt beside it
// The words that rhyme with 光 in the large lexicon made by largeLexicon(): 345 more than shown.
constexpr int LargeAnswerWords = static_cast<int>(YunshuWindow::WordsShownPerReading) + 346;
// The shown limit plus five, so the near rhymes of 光 also overflow the limit; with the 1,000 shown
// that the answers below expect, that is 1,005 words ending in 安.
constexpr int LargeNearWords = static_cast<int>(YunshuWindow::WordsShownPerReading) + 5;

}  // namespace

// Each private slot is a Qt Test function, run in the order declared, with init() before it and
// cleanup() after it; a slot ending in _data supplies the rows its namesake is run once for.
class YunshuWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any test; the translation and default locale it installs stay for the
    // whole run.
    void initTestCase();
    // Runs before each test: every test starts with an empty settings file and a window that has
    // loaded the fixture lexicon.
    void init();
    // Runs after each test, even a failed one, so the next init() starts from no window.
    void cleanup();
    void typingGivesTheMatches_data();
    void typingGivesTheMatches();
    void optionsChangeTheMatches_data();
    void optionsChangeTheMatches();
    void polyphoneGivesOneSectionEachReading();
    void allWordsBringsBackTechnicalAndSpeciesWords_data();
    void allWordsBringsBackTechnicalAndSpeciesWords();
    void orderMenuOffersTheSchemesOwnAndTheOthers();
    void aWordsTooltipHoldsItsExample();
    void wordsAreGroupedByTheirRealLength_data();
    void wordsAreGroupedByTheirRealLength();
    void wordsAreDrawnWhole();
    void wordsTooWideForTheViewAreCutAtTheFront();
    void aWordOfSeveralReadingsIsOneCell();
    void patternFiltersTheMatches_data();
    void patternFiltersTheMatches();
    void badPatternIsShownInTheWindow();
    void toneMarksShowEachCharactersClass_data();
    void toneMarksShowEachCharactersClass();
    void traditionalInputIsReadAsSimplified();
    void copyPutsTheChosenWordsOnTheClipboard_data();
    void copyPutsTheChosenWordsOnTheClipboard();
    void unreadableLexiconIsShownInTheWindow_data();
    void unreadableLexiconIsShownInTheWindow();
    void inputWithoutAnswerIsShownInTheWindow_data();
    void inputWithoutAnswerIsShownInTheWindow();
    void lastAnswerNeverStandsForANewInput_data();
    void lastAnswerNeverStandsForANewInput();
    void inputTypedWhileTheLexiconLoadsIsAnswered();
    void closingDuringALoadStopsIt();
    void specialFileBesideNeverHoldsTheWindow_data();
    void specialFileBesideNeverHoldsTheWindow();
    void truncatedCompiledLexiconIsLoadedAgain();
    void searchFieldHasTheFocus();
    void tabGoesFromFieldThroughOptionsToResults();
    void arrowsMoveWithinTheResults();
    void everyControlHasANameAndATooltip();
    void hoverShowsTheWordsPinyin();
    void screenReadersSeeTheWords();
    void optionsHistoryAndGeometryAreRemembered();
    void historyKeepsTheLastTwentyInputs();
    void savedGeometryIsKeptOnTheScreen_data();
    void savedGeometryIsKeptOnTheScreen();
    void longInputNeverWidensTheWindow_data();
    void longInputNeverWidensTheWindow();
    void manyUnknownCharactersAreNamedBriefly();
    void aPastedPageIsCutAndSaid_data();
    void aPastedPageIsCutAndSaid();
    void patternAgainstTheLengthIsSaid();
    void inputProblemsHaveTheirReason_data();
    void inputProblemsHaveTheirReason();
    void twoWindowsKeepEachOthersHistory();
    void twoWindowsKeepEachOthersChoices();
    void answerShownForASecondIsKept();
    void unwritableSettingsAreSaidOnce();
    void onlyTheShippedLexiconAsksForAReinstall();
    void chineseTextsComeFromTheTranslation();
    void localeChoosesTheTranslation_data();
    void localeChoosesTheTranslation();
    void nearRhymesFollowTheExactOnes();
    void linesAreAnsweredByTheirEnd_data();
    void linesAreAnsweredByTheirEnd();
    void pinyinRowSetsOffTheRhymingSyllables();
    void pinyinRowCanBeHidden();
    void choiceListKeepsWordsWhileSearchingOn();
    void aWholeLargeAnswerGoesOnAndOffTheChoicesAtOnce();
    void aLargeAnswerShowsItsBestWordsAndOffersTheRest();
    void showAllBringsEveryWordInPlace_data();
    void showAllBringsEveryWordInPlace();
    void aNewSearchIsLimitedAgain_data();
    void aNewSearchIsLimitedAgain();
    void showAllAsksOnlyItsLineAgain();
    void nearRhymesAreLimitedApart();
    void tunesOpenBesideTheAnswer();
    void writingToATuneOpensItsTemplate();
    void thePastedLinesAreGoneThroughOneByOne();
    void aLongReadingHeadingWrapsWithinTheView();
    void wordCellsFillTheirLine();

private:
    // Replaces any current window with a new one on the given lexicon and returns once that window
    // has signalled lexiconReady. It also refreshes field, view and model, which point into the
    // replaced window.
    void makeWindow(const QString &lexicon);
    // Every keystroke goes through typeText; returns once the window has emitted answerShown.
    void type(const QString &text);
    // Selects the whole field first, so the new text replaces the old instead of being added to
    // it.
    void replaceInput(const QString &text);
    // Scales only the answer view's font, not the window's, and shows the window before typing so
    // the layout uses a real viewport.
    void showInLargeType(qreal scale, const QString &input);
    // Flattens the model's blocks into the strings the expected answers are written as.
    QStringList shownAnswer() const;
    // Looks up a shown word's model index by its text.
    QModelIndex wordIndex(const QString &word) const;
    // Writes a lexicon into the temporary folder that overflows the shown limit for 光, and returns
    // its path.
    QString largeLexicon();
    // Returns the row of the first "Show all" entry in the model.
    int showAllRow() const;
    // Finds a widget or other object of the window by its objectName.
    template <typename T> T *child(const char *name) const;

    // Holds the settings file, the lexicons written here and the redirected caches; Qt removes the
    // folder when the test object is destroyed.
    QTemporaryDir folder;
    // Owned here and lent to the window as a raw pointer, so it must outlive the window; cleanup()
    // resets them in that order.
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<YunshuWindow> window;
    // These three point into the current window; they are set by makeWindow() and must not be used
    // once the window has been reset or replaced.
    SearchField *field = nullptr;
    AnswerView *view = nullptr;
    AnswerModel *model = nullptr;
};

// findChild searches the window's children recursively and returns null when no object of that
// type has the name, which the callers check with QVERIFY.
template <typename T> T *YunshuWindowTest::child(const char *name) const
{
    return window->findChild<T *>(QString::fromLatin1(name));
}

void YunshuWindowTest::initTestCase()
{
    // Every file the tests write lives in this folder, so nothing can run without it.
    QVERIFY(folder.isValid());
    // The plural forms of the English texts come from the en translation.
    QVERIFY(installTranslations(*qApp, QLocale(QLocale::English, QLocale::UnitedStates)));
    // Large numbers are written as the user's locale writes them: 1,346.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void YunshuWindowTest::init()
{
    // Removing the file before opening QSettings on it means no option, history entry, choice or
    // geometry left by the previous test reaches this one.
    QFile::remove(folder.filePath("settings.ini"));
    // The window is handed this object, so what it remembers is written into the temporary folder.
    settings = std::make_unique<QSettings>(folder.filePath("settings.ini"), QSettings::IniFormat);
    makeWindow(fixtureLexicon);
}

void YunshuWindowTest::cleanup()
{
    // The window goes first, while the settings object it was given still exists, since it may
    // still write to it as it closes.
    window.reset();
    settings.reset();
}

void YunshuWindowTest::makeWindow(const QString &lexicon)
{
    // The window begins loading as it is built; the spy below still sees lexiconReady, because the
    // loader's result is delivered through the event loop, and wait() runs that loop.
    window = std::make_unique<YunshuWindow>(lexicon, settings.get());
    QSignalSpy loaded(window.get(), &YunshuWindow::lexiconReady);
    // Five seconds for the load; a window that never signals ready fails here instead of hanging
    // the run.
    QVERIFY(loaded.wait(5000));
    field = child<SearchField>("searchField");
    view = child<AnswerView>("answer");
    QVERIFY(field && view);
    // qobject_cast yields null when the view's model is not an AnswerModel, and every helper that
    // reads the answer relies on that model.
    model = qobject_cast<AnswerModel *>(view->model());
    QVERIFY(model);
}

// Types as the user does and waits for the window to answer.
void YunshuWindowTest::type(const QString &text)
{
    // The spy is made before typing, so it catches an answer given during the key events as well
    // as one that arrives later from the event loop.
    QSignalSpy answered(window.get(), &YunshuWindow::answerShown);
    typeText(field->lineEdit(), text);
    // A count above zero means the window answered within the keystrokes; otherwise the loop runs
    // for up to two seconds waiting for one.
    QVERIFY(answered.count() > 0 || answered.wait(2000));
}

void YunshuWindowTest::replaceInput(const QString &text)
{
    field->lineEdit()->selectAll();
    // Typing an empty string sends no keys and so would get no answer; Delete on the selection
    // empties the field, which the window answers too.
    if (text.isEmpty()) {
        QSignalSpy answered(window.get(), &YunshuWindow::answerShown);
        QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
        QVERIFY(answered.count() > 0 || answered.wait(2000));
        return;
    }
    // The first keystroke of the new text replaces the whole selection.
    type(text);
}

// The window shown with the answer's type scale times larger, as a user who needs large type has
// it, answering input.
void YunshuWindowTest::showInLargeType(qreal scale, const QString &input)
{
    QFont large = view->font();
    // For example, a 10-point font at a scale of 2.5 becomes 25 points.
    large.setPointSizeF(large.pointSizeF() * scale);
    view->setFont(large);
    window->show();
    // The window must be on screen before typing, so the view lays its rows out at its real width.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    type(input);
}

// The answer as the user reads it: each heading as its text, the words of each length on one line.
QStringList YunshuWindowTest::shownAnswer() const
{
    QStringList lines;
    // A heading block has one row and becomes one line; a block of words becomes one line of them
    // separated by spaces, which is how the expected answers list "2 characters: 6 matches" and
    // then "阳光 银行 …".
    for (const AnswerModel::Block &block : model->blocks()) {
        QStringList words;
        for (int row = block.firstRow; row < block.firstRow + block.rowCount; ++row)
            words << model->text(row);
        lines << words.join(u' ');
    }
    return lines;
}

// The shown word's index; invalid when the answer does not hold it.
QModelIndex YunshuWindowTest::wordIndex(const QString &word) const
{
    // Only word rows count, so a heading whose text equals a word is passed over; when a word
    // appears in several sections, the first row found is returned.
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->kind(row) == AnswerModel::RowKind::Word && model->text(row) == word)
            return model->index(row, 0);
    return {};
}

// 光 and 上 and, rhyming with them, more two-character words than the window shows at first:
// 光 heads the answer, then the words ending in 光, most frequent first; and words ending in 安.
QString YunshuWindowTest::largeLexicon()
{
    const QString path = folder.filePath("large-words.txt");
    QFile file(path);
    // An empty path goes back to the caller when the file cannot be written.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The two head words get the highest counts, so they lead the answer: 1,000,000 for 光, then
    // 900,000 for 上.
    QByteArray lines = "光\tguang1\t1000000\n上\tshang4\t900000\n";
    // Together with the two heads, this gives LargeAnswerWords words that rhyme with 光: 1,346 when
    // 1,000 are shown.
    for (int i = 0; i < LargeAnswerWords - 2; ++i) {
        // Each word begins with a different character counted up from U+4E00; every one of them is
        // given the reading yi1 guang1, so all rhyme alike.
        const char32_t first = U'\u4e00' + static_cast<char32_t>(i);
        // Counts fall by one per word, so ordering by count keeps the order written here: 一光, 丁光,
        // 丂光, 七光, which is how aLargeAnswerShowsItsBestWordsAndOffersTheRest expects the
        // two-character line to begin.
        lines += (QString::fromUcs4(&first, 1) + "光\tyi1 guang1\t" + QString::number(100000 - i) + "\n").toUtf8();
    }
    // Near rhymes of 光 under 十三辙 (an with ang), more than shown too.
    for (int i = 0; i < LargeNearWords; ++i) {
        const char32_t first = U'\u4e00' + static_cast<char32_t>(i);
        // The same leading characters as above, with counts starting at 50,000, below any word
        // ending in 光.
        lines += (QString::fromUcs4(&first, 1) + "安\tyi1 an1\t" + QString::number(50000 - i) + "\n").toUtf8();
    }
    file.write(lines);
    return path;
}

// The row that offers the rest of the first reading's words; -1 when there is none.
int YunshuWindowTest::showAllRow() const
{
    // Only the first such row is returned; with several input lines, each section can have its
    // own.
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->kind(row) == AnswerModel::RowKind::ShowAll)
            return row;
    return -1;
}

void YunshuWindowTest::typingGivesTheMatches_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("answer");

    // 12 is the sum of the three lengths: 5 single characters, 6 two-character words and 1
    // four-character word.
    const QStringList guang = {"guāng    rhymes 江阳    12 matches",
                               "1 character: 5 matches", "光 上 想 行 床",
                               "2 characters: 6 matches", "阳光 银行 晚上 梦想 月光 天长",
                               "4 characters: 1 match", "黄金时光"};
    QTest::newRow("one character") << "光" << guang;
    // The same answer as the character itself, since guang1 gives the same syllable and tone.
    QTest::newRow("numbered pinyin reads like the character") << "guang1" << guang;
    // Both syllables must rhyme, 光 in 江阳 and 明 in 中东, so only 光明, 航行 and 放光明 are left.
    QTest::newRow("two characters rhyme on both") << "光明"
        << QStringList{"guāng míng    rhymes 江阳 中东    3 matches",
                       "2 characters: 2 matches", "光明 航行",
                       "3 characters: 1 match", "放光明"};
    // 上星 is read one character at a time as shàng xīng; its finals fall in the same groups as
    // those of 光明, so the words found are the same.
    QTest::newRow("a word not in the lexicon, character by character") << "上星"
        << QStringList{"shàng xīng    rhymes 江阳 中东    3 matches",
                       "2 characters: 2 matches", "光明 航行",
                       "3 characters: 1 match", "放光明"};
}

void YunshuWindowTest::typingGivesTheMatches()
{
    QFETCH(QString, input);
    QFETCH(QStringList, answer);
    type(input);
    QCOMPARE(shownAnswer(), answer);
    // A correct answer leaves the problem label hidden.
    QVERIFY(child<QLabel>("problem")->isHidden());
}

void YunshuWindowTest::optionsChangeTheMatches_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("option");
    // The index in the combo box, not an item's data.
    QTest::addColumn<int>("choice");  // the item's place in its menu
    QTest::addColumn<QStringList>("answer");

    // Item 0 is the default scheme, so setting it changes nothing; the comparison still checks
    // that 中 is answered with ong and ing together.
    QTest::newRow("十三辙 puts ong with ing") << "中" << "scheme" << 0
        << QStringList{"zhōng    rhymes 中东    10 matches",
                       "1 character: 4 matches", "中 明 行 星",
                       "2 characters: 5 matches", "光明 流行 文明 聪明 航行",
                       "3 characters: 1 match", "放光明"};
    // Item 2 is 中华通韵, where 中 stands alone in its group and matches only itself.
    QTest::newRow("中华通韵 keeps ong apart") << "中" << "scheme" << 2
        << QStringList{"zhōng    rhymes 雍    1 match", "1 character: 1 match", "中"};
    // Under item 3 a word must end in the final uang itself, so 上, 想 and 阳光 with other finals drop
    // out.
    QTest::newRow("同韵母 needs the same final") << "光" << "scheme" << 3
        << QStringList{"guāng    rhymes uang    5 matches",
                       "1 character: 2 matches", "光 床",
                       "2 characters: 2 matches", "阳光 月光",
                       "4 characters: 1 match", "黄金时光"};
    // 单押 compares the last syllable only, so 光明 is answered as 明 alone would be.
    QTest::newRow("单押 rhymes the last syllable only") << "光明" << "syllables" << 1
        << QStringList{"guāng míng    rhymes 中东    10 matches",
                       "1 character: 4 matches", "中 明 行 星",
                       "2 characters: 5 matches", "光明 流行 文明 聪明 航行",
                       "3 characters: 1 match", "放光明"};
    // 末字同调 keeps only words whose last character also has the first tone.
    QTest::newRow("末字同调") << "光" << "tone" << 1
        << QStringList{"guāng    rhymes 江阳    4 matches",
                       "1 character: 1 match", "光",
                       "2 characters: 2 matches", "阳光 月光",
                       "4 characters: 1 match", "黄金时光"};
    // 全同调 asks every character to match the tone of its partner: 光明 keeps 光明 and 放光明, and 航行 drops
    // out.
    QTest::newRow("全同调") << "光明" << "tone" << 2
        << QStringList{"guāng míng    rhymes 江阳 中东    2 matches",
                       "2 characters: 1 match", "光明",
                       "3 characters: 1 match", "放光明"};
    // 平 means the first and second tones: 行 háng and 床 stay, while 上 and 想, in the fourth and
    // third, drop out.
    QTest::newRow("平 takes the first and second tones") << "光" << "tone" << 3
        << QStringList{"guāng    rhymes 江阳    8 matches",
                       "1 character: 3 matches", "光 行 床",
                       "2 characters: 4 matches", "阳光 银行 月光 天长",
                       "4 characters: 1 match", "黄金时光"};
    QTest::newRow("仄 takes the third and fourth tones") << "光" << "tone" << 4
        << QStringList{"guāng    rhymes 江阳    4 matches",
                       "1 character: 2 matches", "上 想",
                       "2 characters: 2 matches", "晚上 梦想"};
    // Item 2 of the length box keeps only words of two characters.
    QTest::newRow("length 2") << "光" << "length" << 2
        << QStringList{"guāng    rhymes 江阳    6 matches",
                       "2 characters: 6 matches", "阳光 银行 晚上 梦想 月光 天长"};
}

void YunshuWindowTest::optionsChangeTheMatches()
{
    QFETCH(QString, input);
    QFETCH(QString, option);
    QFETCH(int, choice);
    QFETCH(QStringList, answer);
    type(input);
    const QStringList before = shownAnswer();
    auto *box = window->findChild<QComboBox *>(option);
    QVERIFY(box);
    // No wait follows: the window must show the new answer within the combo box's change signal,
    // as the comparison comes at once.
    box->setCurrentIndex(choice);
    QCOMPARE(shownAnswer(), answer);
    // Item 0 is already selected, so those rows have nothing to change.
    if (choice != 0)
        QVERIFY2(shownAnswer() != before, "the option changed nothing");
}

void YunshuWindowTest::patternFiltersTheMatches_data()
{
    QTest::addColumn<int>("scheme");  // the item's place in the scheme menu
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("answer");

    // Under 平水韵 a character belongs to a rhyme group by the book, so 行 háng counts in 下平七阳 and 流行
    // and 航行 join the answer.
    QTest::newRow("平水韵 groups characters: 行 háng is in 下平七阳") << 4 << QString()
        << QStringList{"guāng    rhymes 下平七阳    10 matches",
                       "1 character: 3 matches", "光 行 床",
                       "2 characters: 6 matches", "阳光 银行 流行 月光 航行 天长",
                       "4 characters: 1 match", "黄金时光"};
    // 月 is an 入声 character, and 平水韵 counts it as 仄, so 月光 fits 仄平.
    QTest::newRow("平水韵 仄平: 月 is 入声") << 4 << "仄平"
        << QStringList{"guāng    rhymes 下平七阳    1 match", "2 characters: 1 match", "月光"};
    // pp, in Latin letters, is taken as 平平; 行 may be either tone class in that book, so 流行, 银行 and
    // 航行 all fit.
    QTest::newRow("平水韵 平平: 行 is either") << 4 << "pp"
        << QStringList{"guāng    rhymes 下平七阳    5 matches",
                       "2 characters: 5 matches", "阳光 银行 流行 航行 天长"};
    // 中 in a pattern accepts either tone class, so every two-character word of the group fits.
    QTest::newRow("词林正韵 第二部") << 5 << "中平"
        << QStringList{"guāng    rhymes 第二部平声    6 matches",
                       "2 characters: 6 matches", "阳光 银行 流行 月光 航行 天长"};
    // 十三辙 goes by the modern tones: 月光 and 航行 do not fit 平平 there.
    QTest::newRow("十三辙 平平 by tone") << 0 << "平平"
        << QStringList{"guāng    rhymes 江阳    3 matches",
                       "2 characters: 3 matches", "阳光 银行 天长"};
}

void YunshuWindowTest::patternFiltersTheMatches()
{
    QFETCH(int, scheme);
    QFETCH(QString, pattern);
    QFETCH(QStringList, answer);
    type("光");
    child<QComboBox>("scheme")->setCurrentIndex(scheme);
    auto *field = child<QLineEdit>("pattern");
    QVERIFY(field);
    // setText is answered at once, without waiting for a signal from the window.
    field->setText(pattern);
    QCOMPARE(shownAnswer(), answer);
    QVERIFY(child<QLabel>("problem")->isHidden());
}

void YunshuWindowTest::badPatternIsShownInTheWindow()
{
    type("光");
    // The a is not a tone class, so the pattern cannot be read and no answer is given.
    child<QLineEdit>("pattern")->setText("平a");
    QVERIFY(shownAnswer().isEmpty());
    const QString shown = child<QLabel>("problem")->text();
    QVERIFY2(shown.contains("“平a” is not a pattern"), qPrintable(shown));
    // Clearing the pattern must hide the message again.
    child<QLineEdit>("pattern")->clear();
    QVERIFY(child<QLabel>("problem")->isHidden());
}

void YunshuWindowTest::toneMarksShowEachCharactersClass_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("marks");
    // Under 十三辙 the marks follow the modern tones: yín and háng are both second tone.
    QTest::newRow("十三辙 by tone") << 0 << "银行" << "平平";
    // 行 is both 平 and 仄 in the book, so its mark is 中.
    QTest::newRow("平水韵 by the book: 行 is 平 and 仄") << 4 << "银行" << "平中";
    // 月 is 入声 and so 仄 in 平水韵, even though its modern tone is not what decides it.
    QTest::newRow("平水韵 入声") << 4 << "月光" << "仄平";
}

void YunshuWindowTest::toneMarksShowEachCharactersClass()
{
    QFETCH(int, scheme);
    QFETCH(QString, word);
    QFETCH(QString, marks);
    // The window is shown so the view gives the cells a real height to compare.
    window->show();
    type("光");
    child<QComboBox>("scheme")->setCurrentIndex(scheme);
    const QModelIndex index = wordIndex(word);
    QVERIFY(index.isValid());
    // The height without marks, to compare against after ticking the box.
    const int plainHeight = view->visualRect(index).height();
    auto *toggle = child<QCheckBox>("toneMarks");
    // Tone marks start hidden: the box is unticked and the view agrees.
    QVERIFY(toggle && !toggle->isChecked() && !view->toneMarksShown());
    toggle->setChecked(true);
    QVERIFY(view->toneMarksShown());
    QCOMPARE(model->data(index, AnswerRole::ToneMarks).toString(), marks);
    QVERIFY2(view->visualRect(index).height() > plainHeight, "no room for the marks under the word");
    toggle->setChecked(false);
    // Unticking must give back exactly the height the cell had before.
    QCOMPARE(view->visualRect(index).height(), plainHeight);
}

void YunshuWindowTest::traditionalInputIsReadAsSimplified()
{
    type("阳光");
    const QStringList simplified = shownAnswer();
    // The replacement is typed before the skip, so the traditional input is answered in either
    // build.
    replaceInput("陽光");
    if (!rhymes::convertsTraditional())
        QSKIP("this build has no OpenCC: traditional input is taken as typed");
    // After conversion the answer must be the one for the simplified input.
    QCOMPARE(shownAnswer(), simplified);
    QVERIFY2(window->statusBar()->currentMessage().contains("陽光 → 阳光"),
             qPrintable(window->statusBar()->currentMessage()));
}

void YunshuWindowTest::polyphoneGivesOneSectionEachReading()
{
    // One section for each reading of 行, xíng before háng, each with its own heading and matches.
    type("行");
    QCOMPARE(shownAnswer(), (QStringList{"xíng    rhymes 中东    10 matches",
                                         "1 character: 4 matches", "中 明 行 星",
                                         "2 characters: 5 matches", "光明 流行 文明 聪明 航行",
                                         "3 characters: 1 match", "放光明",
                                         "háng    rhymes 江阳    12 matches",
                                         "1 character: 5 matches", "光 上 想 行 床",
                                         "2 characters: 6 matches", "阳光 银行 晚上 梦想 月光 天长",
                                         "4 characters: 1 match", "黄金时光"}));
}

void YunshuWindowTest::allWordsBringsBackTechnicalAndSpeciesWords_data()
{
    QTest::addColumn<bool>("allWords");
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<QString>("status");
    // In the lyrics order, the modern schemes' own: the name 长江 after words of lower counts.
    QTest::newRow("left out by default, and counted")
        << false
        << QStringList{"guāng    rhymes 江阳    11 matches",
                       "1 character: 2 matches", "光 长",
                       "2 characters: 5 matches", "阳光 天堂 正当 长江 月光",
                       "5 characters: 1 match", "人民大会堂",
                       "6 characters: 1 match", "天苍苍野茫茫",
                       "7 characters: 1 match", "长江后浪推前浪",
                       "9 characters: 1 match", "我爱北京天安门广场"}
        << "11 rhyming words for 光  (4 words left out: names of people and organisations, technical and species "
           "words; tick “All words” to show them)";
    // With every word, 15 = 2 + 8 + 1 + 1 + 1 + 1 + 1; 结肠, 海棠, 蟑螂 and 钛铁矿 come back.
    QTest::newRow("all words, count 0 last")
        << true
        << QStringList{"guāng    rhymes 江阳    15 matches",
                       "1 character: 2 matches", "光 长",
                       "2 characters: 8 matches", "结肠 阳光 海棠 天堂 正当 长江 月光 蟑螂",
                       "3 characters: 1 match", "钛铁矿",
                       "5 characters: 1 match", "人民大会堂",
                       "6 characters: 1 match", "天苍苍野茫茫",
                       "7 characters: 1 match", "长江后浪推前浪",
                       "9 characters: 1 match", "我爱北京天安门广场"}
        << "15 rhyming words for 光";
}

void YunshuWindowTest::allWordsBringsBackTechnicalAndSpeciesWords()
{
    QFETCH(bool, allWords);
    QFETCH(QStringList, answer);
    QFETCH(QString, status);
    // The old window is released before the new one is made on the tagged lexicon.
    window.reset();
    makeWindow(taggedLexicon);
    auto *box = child<QCheckBox>("allWords");
    QVERIFY(box);
    QVERIFY(!box->isChecked());
    if (allWords) {
        QSignalSpy answered(window.get(), &YunshuWindow::answerShown);
        type("光");
        // Cleared after typing, so the count that follows is only of answers caused by the box.
        answered.clear();
        box->setChecked(true);
        // Ticking the box must answer at once, within its signal; no wait is allowed.
        QVERIFY(answered.count() > 0);
    } else {
        type("光");
    }
    QCOMPARE(shownAnswer(), answer);
    QCOMPARE(child<QStatusBar>("statusBar")->currentMessage(), status);
}

void YunshuWindowTest::orderMenuOffersTheSchemesOwnAndTheOthers()
{
    window.reset();
    makeWindow(taggedLexicon);
    auto *order = child<QComboBox>("order");
    QVERIFY(order);
    // On a fresh settings file the order box starts on its automatic item.
    QCOMPARE(order->currentIndex(), 0);
    QCOMPARE(order->currentText(), "Auto: lyrics");
    type("光");
    QCOMPARE(shownAnswer().at(4), "阳光 天堂 正当 长江 月光");
    QSignalSpy answered(window.get(), &YunshuWindow::answerShown);
    // Item 2 orders by count; the change must answer within the signal.
    order->setCurrentIndex(2);
    QVERIFY(answered.count() > 0);
    QCOMPARE(order->currentText(), "Everyday");
    QCOMPARE(shownAnswer().at(4), "阳光 长江 天堂 正当 月光");  // by count
    // The first item names the scheme's own order as the scheme changes.
    order->setCurrentIndex(0);
    child<QComboBox>("scheme")->setCurrentIndex(4);  // 平水韵
    QCOMPARE(order->currentText(), "Auto: poetry");
    window->close();
    // With the automatic item chosen, no fixed order is stored under options/order, unlike the
    // "everyday" stored in optionsHistoryAndGeometryAreRemembered.
    QCOMPARE(settings->value("options/order").toString(), QString());
}

void YunshuWindowTest::aWordsTooltipHoldsItsExample()
{
    window.reset();
    makeWindow(orderedLexicon);
    type("秋");
    // The tooltip is the word's reading, a line break, then its example from the examples file.
    QCOMPARE(model->data(wordIndex("白头"), Qt::ToolTipRole).toString(), "bái tóu\n白头搔更短 ——杜甫《春望》");
    // A word without an example gets its reading alone.
    QCOMPARE(model->data(wordIndex("孤舟"), Qt::ToolTipRole).toString(), "gū zhōu");
    // 石油's line in the examples file is malformed: no example, and no harm.
    QCOMPARE(model->data(wordIndex("石油"), Qt::ToolTipRole).toString(), "shí yóu");
}

void YunshuWindowTest::wordsAreGroupedByTheirRealLength_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("answer");
    QTest::newRow("seven characters of a user's file under their own heading")
        << "国" << 0
        << QStringList{"guó    rhymes 梭波    2 matches", "1 character: 1 match", "国",
                       "7 characters: 1 match", "中华人民共和国"};
    QTest::newRow("5 characters chosen") << "光" << 5
        << QStringList{"guāng    rhymes 江阳    1 match", "5 characters: 1 match", "人民大会堂"};
    QTest::newRow("6 characters chosen") << "光" << 6
        << QStringList{"guāng    rhymes 江阳    1 match", "6 characters: 1 match", "天苍苍野茫茫"};
    QTest::newRow("7 characters chosen") << "光" << 7
        << QStringList{"guāng    rhymes 江阳    1 match", "7 characters: 1 match", "长江后浪推前浪"};
}

void YunshuWindowTest::wordsAreGroupedByTheirRealLength()
{
    QFETCH(QString, input);
    QFETCH(int, length);
    QFETCH(QStringList, answer);
    window.reset();
    makeWindow(taggedLexicon);
    auto *box = child<QComboBox>("length");
    // The box is searched by the length stored as each item's data, not by item index.
    box->setCurrentIndex(box->findData(length));
    QCOMPARE(box->currentData().toInt(), length);
    // The length is chosen before typing, so the first answer already uses it.
    type(input);
    QCOMPARE(shownAnswer(), answer);
}

// Every cell is at least as wide as its word, so nothing is cut, and a cut word is shown whole
// on hover with its reading.
void YunshuWindowTest::wordsAreDrawnWhole()
{
    window.reset();
    makeWindow(taggedLexicon);
    // A fixed size, so the cells are laid out in the same width on every run.
    window->resize(900, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Ticked so that all 15 words of the tagged lexicon are laid out and measured.
    child<QCheckBox>("allWords")->setChecked(true);
    type("光");
    const QFontMetrics metrics(view->font());
    int checked = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->kind(row) != AnswerModel::RowKind::Word)
            continue;
        // The pinyin row makes the cells taller than the window: each is brought into view first.
        view->scrollTo(model->index(row, 0));
        const QRect cell = view->visualRect(model->index(row, 0));
        // Each cell must be at least two pixels wider than the word's advance in the view's font.
        QVERIFY2(cell.width() - 2 >= metrics.horizontalAdvance(model->text(row)), qPrintable(model->text(row)));
        QVERIFY2(view->viewport()->rect().contains(cell), qPrintable(model->text(row)));
        ++checked;
    }
    // Every word row was visited, and there are exactly the 15 of the all-words answer.
    QCOMPARE(checked, model->wordCount());
    QCOMPARE(checked, 15);
    // A whole word's tooltip is its reading alone.
    const QModelIndex whole = wordIndex("长江后浪推前浪");
    const QPoint at = view->visualRect(whole).center();
    // A tooltip event is sent straight to the viewport at the cell's centre, as a hover would
    // bring, and QTRY_VERIFY then waits until the tooltip appears.
    QHelpEvent hover(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), "cháng jiāng hòu làng tuī qián làng");
    QToolTip::hideText();
}

void YunshuWindowTest::wordsTooWideForTheViewAreCutAtTheFront()
{
    window.reset();
    makeWindow(taggedLexicon);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    type("光");
    const QModelIndex longest = wordIndex("我爱北京天安门广场");
    QVERIFY(longest.isValid());
    const QFontMetrics metrics(view->font());
    // Narrower than the nine characters, wider than two.
    view->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("我爱北京天安")) + view->verticalScrollBar()->sizeHint().width());
    // The fixed width reaches the viewport only after layout, so the check is retried until it
    // has.
    QTRY_VERIFY(view->viewport()->width() < metrics.horizontalAdvance(model->text(longest.row())));
    const QRect cell = view->visualRect(longest);
    // The cut word's cell must still end inside the viewport.
    QVERIFY(cell.right() <= view->viewport()->rect().right());
    const QPoint at = cell.center();
    QHelpEvent hover(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    // A cut word's tooltip gives the whole word before its reading, unlike the reading-only
    // tooltip of a word shown whole.
    QCOMPARE(QToolTip::text(), "我爱北京天安门广场\nwǒ ài běi jīng tiān ān mén guǎng chǎng");
    QToolTip::hideText();
}

void YunshuWindowTest::aWordOfSeveralReadingsIsOneCell()
{
    window.reset();
    makeWindow(taggedLexicon);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    type("光");
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->kind(row) == AnswerModel::RowKind::Word)
            texts << model->text(row);
    // A word with two readings is one row, not one for each reading.
    QCOMPARE(texts.count("正当"), 1);
    QCOMPARE(texts.count("长"), 1);
    // No word row was counted twice.
    QCOMPARE(texts.size(), model->wordCount());
    const struct {
        const char *word;
        const char *readings;
    } cases[] = {{"正当", "zhèng dāng / zhèng dàng"}, {"长", "cháng / zhǎng"}, {"阳光", "yáng guāng"}};
    for (const auto &each : cases) {
        const QModelIndex word = wordIndex(QString::fromUtf8(each.word));
        QVERIFY2(word.isValid(), each.word);
        QCOMPARE(model->data(word, Qt::AccessibleDescriptionRole).toString(), QString::fromUtf8(each.readings));
        const QPoint at = view->visualRect(word).center();
        QHelpEvent hover(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString::fromUtf8(each.readings));
        QToolTip::hideText();
    }
}

void YunshuWindowTest::copyPutsTheChosenWordsOnTheClipboard_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("status");
    QTest::newRow("Ctrl+C") << "ctrl+c" << "阳光\n月光" << "Copied 2 words to the clipboard: 阳光、月光";
    QTest::newRow("Enter") << "enter" << "阳光\n月光" << "Copied 2 words to the clipboard: 阳光、月光";
    QTest::newRow("double-click") << "double-click" << "月光" << "Copied 1 word to the clipboard: 月光";
}

void YunshuWindowTest::copyPutsTheChosenWordsOnTheClipboard()
{
    QFETCH(QString, how);
    QFETCH(QString, clipboard);
    QFETCH(QString, status);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    type("光");
    // Set beforehand, so a copy that does not happen leaves "before" and the comparison fails.
    QGuiApplication::clipboard()->setText("before");
    const QModelIndex first = wordIndex("阳光");
    const QModelIndex second = wordIndex("月光");
    QVERIFY(first.isValid() && second.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
    // A plain click selects 阳光, then a click with Ctrl adds 月光, giving two selected words.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, view->visualRect(second).center());
    QCOMPARE(view->selectionModel()->selectedIndexes().size(), 2);
    if (how == "ctrl+c")
        QTest::keySequence(view, QKeySequence::Copy);
    else if (how == "enter")
        QTest::keyClick(view, Qt::Key_Return);
    else
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(second).center());
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(window->statusBar()->currentMessage(), status);
}

void YunshuWindowTest::unreadableLexiconIsShownInTheWindow_data()
{
    // An empty array means the file is not written, which gives the missing-file case.
    QTest::addColumn<QByteArray>("content");  // empty: no file at all
    QTest::addColumn<QString>("problem");     // %1: the file's path
    QTest::newRow("missing") << QByteArray()
        << "Cannot read the lexicon %1: No such file or directory. "
           "Check that file, or start yunshu with --lexicon and another one.";
    // The second line has only two fields, no count, so it is malformed; %2 stands for the line's
    // text, which is not compared exactly.
    QTest::newRow("malformed line") << QByteArray("光\tguang1\t900\n明\tming2\n")
        << "The lexicon %1 has a malformed line 2: %2. Correct that line (word, tab, numbered syllables, tab, "
           "count), or start yunshu with --lexicon FILE.";
}

void YunshuWindowTest::unreadableLexiconIsShownInTheWindow()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, problem);
    const QString path = folder.filePath("lexicon.txt");
    // Removed first, so a file left by another row cannot stand in for the missing one.
    QFile::remove(path);
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // makeWindow still waits for lexiconReady, so the window signals ready even when the lexicon
    // cannot be read.
    makeWindow(path);
    window->show();
    auto *shown = child<QLabel>("problem");
    QVERIFY(shown->isVisible());
    // arg() fills %1 with the path and leaves %2; the text before %2 must open the message. When
    // there is no %2, as for the missing file, the whole message is compared here.
    QVERIFY2(shown->text().startsWith(problem.arg(path).section("%2", 0, 0)), qPrintable(shown->text()));
    // The part after %2 must close the message; with no %2 that part is empty and always matches.
    QVERIFY2(shown->text().endsWith(problem.section("%2", 1)), qPrintable(shown->text()));
    // Typing goes on to say so, and the window keeps running.
    type("光");
    QVERIFY(shown->isVisible());
    QVERIFY(shown->text().startsWith(problem.arg(path).section("%2", 0, 0)));
    // Nothing is answered while the lexicon is unreadable.
    QCOMPARE(model->rowCount(), 0);
}

void YunshuWindowTest::inputWithoutAnswerIsShownInTheWindow_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("problem");
    // The message names the lexicon's path, which comes from the same macro as fixtureLexicon.
    const QString unknown = "No reading is known for %1: the lexicon " + fixtureLexicon
                            + " does not hold it. Type the pinyin instead (e.g. guang1), or add a line for it to "
                              "the lexicon.";
    QTest::newRow("unknown character") << "龘" << unknown.arg("龘");
    // Only the character without a reading is named, not 光.
    QTest::newRow("one of two unknown") << "光龘" << unknown.arg("龘");
    // A character outside the BMP is typed whole, through an input method commit, and is named
    // whole.
    QTest::newRow("beyond the BMP") << "𠀀" << unknown.arg("𠀀");
    // Latin letters that do not form a syllable get a message of their own.
    QTest::newRow("not pinyin") << "xq" << "“xq” is not pinyin: type syllables such as guang1 ming2, "
                                           "guāng míng or guang ming.";
}

void YunshuWindowTest::inputWithoutAnswerIsShownInTheWindow()
{
    QFETCH(QString, input);
    QFETCH(QString, problem);
    window->show();
    type(input);
    auto *shown = child<QLabel>("problem");
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->text(), problem);
    // An input that cannot be answered leaves no rows.
    QCOMPARE(model->rowCount(), 0);
}

void YunshuWindowTest::lastAnswerNeverStandsForANewInput_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<QStringList>("answer");
    QTest::newRow("unknown character") << "龘" << QStringList();
    QTest::newRow("not pinyin") << "xq" << QStringList();
    QTest::newRow("empty field") << "" << QStringList();
    // A real answer in another group, which must replace the old one completely.
    QTest::newRow("another rhyme group") << "爱"
        << QStringList{"ài    rhymes 怀来    1 match", "1 character: 1 match", "爱"};
}

void YunshuWindowTest::lastAnswerNeverStandsForANewInput()
{
    QFETCH(QString, next);
    QFETCH(QStringList, answer);
    type("光");
    QVERIFY(model->wordCount() > 0);
    replaceInput(next);
    QCOMPARE(shownAnswer(), answer);
    // 12 was the match count for 光; the status bar must not keep it after the input changes.
    QVERIFY(!window->statusBar()->currentMessage().contains("12"));
}

void YunshuWindowTest::inputTypedWhileTheLexiconLoadsIsAnswered()
{
    // The loader's result arrives through the event loop, so nothing is loaded yet while typing here.
    window = std::make_unique<YunshuWindow>(fixtureLexicon, settings.get());
    // Neither lexiconReady nor makeWindow is awaited here, so the input is typed before the
    // lexicon is loaded.
    field = child<SearchField>("searchField");
    model = qobject_cast<AnswerModel *>(child<AnswerView>("answer")->model());
    QSignalSpy answered(window.get(), &YunshuWindow::answerShown);
    // The raw typing helper is used, since type() would wait only two seconds.
    typeText(field->lineEdit(), "爱");
    QVERIFY(answered.wait(5000));
    // The input typed before the load is answered once, after it, not twice.
    QCOMPARE(answered.count(), 1);
    QCOMPARE(shownAnswer(), (QStringList{"ài    rhymes 怀来    1 match", "1 character: 1 match", "爱"}));
}

void YunshuWindowTest::closingDuringALoadStopsIt()
{
    // A lexicon large enough to take a while: a stopped load leaves no compiled form in the cache.
    const QString big = folder.filePath("big-words.txt");
    {
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each line is 22 bytes in UTF-8 and is repeated 65,536 times; written 32 times, that is
        // 2,097,152 lines, about 44 MiB.
        const QByteArray lines = QByteArray("光明\tguang1 ming2\t1\n").repeated(1 << 16);
        for (int i = 0; i < 32; ++i)
            QVERIFY(file.write(lines) == lines.size());
    }
    const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
    // The cache is redirected into the temporary folder so it can be inspected, and set back once
    // the window is gone.
    qputenv("XDG_CACHE_HOME", folder.filePath("close-cache").toUtf8());
    window = std::make_unique<YunshuWindow>(big, settings.get());
    window->show();
    // Closed and destroyed right after being shown, before a lexicon of this size can have loaded.
    window->close();
    window.reset();
    qputenv("XDG_CACHE_HOME", cacheBefore);
    // The stopped load must leave no compiled lexicon behind in the cache.
    QVERIFY(QDir(folder.filePath("close-cache/lirandel")).isEmpty());
}

void YunshuWindowTest::specialFileBesideNeverHoldsTheWindow_data()
{
    QTest::addColumn<QString>("file");     // made a FIFO beside a copy of the lexicon
    QTest::addColumn<QString>("problem");  // what the window says; empty: 光 is answered
    // The modern schemes read no book: they answer whatever lies in its place.
    QTest::newRow("rhyme book") << "pingshui.txt" << QString();
    // A FIFO in place of the compiled lexicon is reported by its name as not a regular file.
    QTest::newRow("compiled lexicon") << "words.compiled" << "words.compiled: not a regular file";
}

// A FIFO where a file is read would wait for a writer for ever: the window loads, says what it
// could not read, and closes.
void YunshuWindowTest::specialFileBesideNeverHoldsTheWindow()
{
    QFETCH(QString, file);
    QFETCH(QString, problem);
    // A folder for each row, so one row's FIFO never meets the other's lexicon.
    const QString lexiconFolder = folder.filePath("special-" + file);
    QVERIFY(QDir().mkpath(lexiconFolder));
    const QString lexicon = lexiconFolder + "/words.txt";
    QFile::remove(lexicon);
    QVERIFY(QFile::copy(fixtureLexicon, lexicon));
    // A FIFO left by an earlier run would make mkfifo fail, so it is removed first.
    QFile::remove(lexiconFolder + '/' + file);
    // Mode 0600 makes a FIFO that only the current user can open.
    QCOMPARE(mkfifo(QFile::encodeName(lexiconFolder + '/' + file).constData(), 0600), 0);
    // Reaching lexiconReady within the five seconds shows that loading did not block opening the
    // FIFO.
    makeWindow(lexicon);
    window->show();
    type("光");
    auto *shown = child<QLabel>("problem");
    if (problem.isEmpty()) {
        QVERIFY(model->rowCount() > 0);
    } else {
        QVERIFY(shown->isVisible());
        QVERIFY2(shown->text().contains(problem), qPrintable(shown->text()));
    }
    // The window closes with the FIFO still there.
    window->close();
}

// The compiled lexicon cut short while the window reads it: no SIGBUS, and the next answer
// comes from the lexicon loaded again.
void YunshuWindowTest::truncatedCompiledLexiconIsLoadedAgain()
{
    const QString lexiconFolder = folder.filePath("truncated");
    // Starts from an empty folder, so the cache holds only the compiled lexicon of this window.
    QVERIFY(QDir(lexiconFolder).removeRecursively());
    QVERIFY(QDir().mkpath(lexiconFolder));
    QVERIFY(QFile::copy(fixtureLexicon, lexiconFolder + "/words.txt"));
    const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(lexiconFolder + "/cache"));
    makeWindow(lexiconFolder + "/words.txt");
    window->show();
    type("光");
    const QStringList before = shownAnswer();
    // A second answer, after which exactly one compiled file must be in the cache.
    replaceInput("明");
    const QStringList compiled = QDir(lexiconFolder + "/cache/lirandel").entryList({"*.compiled"});
    QCOMPARE(compiled.size(), 1);
    // The compiled file is cut down to 4096 bytes while the window still has it.
    QVERIFY(QFile::resize(lexiconFolder + "/cache/lirandel/" + compiled[0], 4096));
    // The spy comes before the next input, which must make the window load the lexicon again.
    QSignalSpy reloaded(window.get(), &YunshuWindow::lexiconReady);
    replaceInput("光");
    QVERIFY(reloaded.count() > 0 || reloaded.wait(5000));
    // The answer after the reload must be the same as before the truncation.
    QCOMPARE(shownAnswer(), before);
    window.reset();
    qputenv("XDG_CACHE_HOME", cacheBefore);
}

void YunshuWindowTest::searchFieldHasTheFocus()
{
    window->show();
    // Waiting for an active window, since focus is given only inside one.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(QApplication::focusWidget(), field);
    type("光");
    // Focus is moved away so the shortcuts can show that they bring it back.
    view->setFocus();
    QCOMPARE(QApplication::focusWidget(), view);
    for (const auto &keys : {QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::CTRL | Qt::Key_F)}) {
        view->setFocus();
        QTest::keySequence(window.get(), keys);
        QCOMPARE(QApplication::focusWidget(), field);
        // Both Ctrl+L and Ctrl+F select the whole input, so the next keystroke replaces it.
        QCOMPARE(field->lineEdit()->selectedText(), "光");
    }
}

void YunshuWindowTest::tabGoesFromFieldThroughOptionsToResults()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    type("光");
    QStringList order;
    // The name of the focused widget is recorded before each Tab, so twelve presses record twelve
    // widgets, from the field to the answer.
    for (int i = 0; i < 12; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order, (QStringList{"searchField", "scheme", "syllables", "tone", "pattern", "length", "order", "allWords",
                                 "toneMarks", "near", "pinyinShown", "answer"}));
}

void YunshuWindowTest::arrowsMoveWithinTheResults()
{
    // A fixed size, so the words wrap the same way and arrow keys land on the same words.
    window->resize(400, 500);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    type("光");
    // Giving the view focus makes its first word current.
    view->setFocus();  // puts the cursor on the first word
    QStringList visited = {model->text(view->currentIndex().row())};
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(view, key);
        visited << model->text(view->currentIndex().row());
    };
    press(Qt::Key_Right);
    press(Qt::Key_Left);
    press(Qt::Key_End);
    press(Qt::Key_Left);
    press(Qt::Key_Home);
    press(Qt::Key_Down);  // the single characters fit on one line: down goes to the words of two
    // Traced: 光, Right to 上, Left back to 光, End to the last word 黄金时光, Left to 天长 at the end of
    // the two-character line, Home to 光, and Down from the single characters to 阳光.
    QCOMPARE(visited, (QStringList{"光", "上", "光", "黄金时光", "天长", "光", "阳光"}));
}

void YunshuWindowTest::everyControlHasANameAndATooltip()
{
    // Names and tooltips are checked on these controls only.
    for (const char *name : {"searchField", "scheme", "syllables", "tone", "pattern", "length", "allWords",
                             "toneMarks", "answer", "problem"}) {
        auto *widget = child<QWidget>(name);
        QVERIFY2(widget, name);
        // An accessible name is what a screen reader announces for the control.
        QVERIFY2(!widget->accessibleName().isEmpty(), name);
        QVERIFY2(!widget->toolTip().isEmpty(), name);
    }
}

void YunshuWindowTest::hoverShowsTheWordsPinyin()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    type("光");
    const struct {
        const char *word;
        const char *pinyin;
    } cases[] = {{"阳光", "yáng guāng"}, {"黄金时光", "huáng jīn shí guāng"}, {"想", "xiǎng"}};
    for (const auto &each : cases) {
        const QModelIndex word = wordIndex(QString::fromUtf8(each.word));
        QVERIFY2(word.isValid(), each.word);
        const QPoint at = view->visualRect(word).center();
        QHelpEvent hover(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString::fromUtf8(each.pinyin));
        QToolTip::hideText();
    }
}

void YunshuWindowTest::screenReadersSeeTheWords()
{
    type("光明");
    // The interface is kept, and used again after the answer has changed.
    QAccessibleInterface *answer = QAccessible::queryAccessibleInterface(view);
    QVERIFY(answer);
    QCOMPARE(answer->role(), QAccessible::List);
    QCOMPARE(answer->text(QAccessible::Name), "Rhyming words");
    QStringList items;
    for (int row = 0; row < answer->childCount(); ++row) {
        const QAccessibleInterface *item = answer->child(row);
        QVERIFY(item);
        // Every child must report back the index it was fetched by.
        QCOMPARE(answer->indexOfChild(item), row);
        items << item->text(QAccessible::Name) + " | " + item->text(QAccessible::Description);
    }
    // Headings carry no description, hence the nothing after " | "; words have their reading as
    // description.
    QCOMPARE(items, (QStringList{"guāng míng    rhymes 江阳 中东    3 matches | ", "2 characters: 2 matches | ",
                                 "光明 | guāng míng", "航行 | háng xíng", "3 characters: 1 match | ",
                                 "放光明 | fàng guāng míng"}));
    QCOMPARE(answer->child(0)->role(), QAccessible::Heading);
    QCOMPARE(answer->child(2)->role(), QAccessible::ListItem);
    // A new answer brings new items, not the old ones.
    replaceInput("爱");
    // The same interface now has three children, the heading, the length heading and 爱, with no
    // items left over from the earlier answer.
    QCOMPARE(answer->childCount(), 3);
    QCOMPARE(answer->child(2)->text(QAccessible::Name), "爱");
}

void YunshuWindowTest::optionsHistoryAndGeometryAreRemembered()
{
    window->show();
    window->move(40, 30);
    window->resize(700, 480);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    child<QComboBox>("scheme")->setCurrentIndex(2);
    child<QComboBox>("syllables")->setCurrentIndex(1);
    child<QComboBox>("tone")->setCurrentIndex(4);
    // Item 7 is seven characters, which the saved value must keep through the reopening.
    child<QComboBox>("length")->setCurrentIndex(7);  // 7 characters, past the four of old
    child<QComboBox>("order")->setCurrentIndex(2);   // everyday
    child<QCheckBox>("allWords")->setChecked(true);
    for (const QString input : {"光", "中", "光明"}) {
        replaceInput(input);
        // Return commits each input to the history; the three come back newest first.
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    }
    const QRect geometry = window->geometry();
    window->close();
    // Closing and destroying the window before making the next one on the same settings.
    window.reset();

    makeWindow(fixtureLexicon);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(child<QComboBox>("scheme")->currentIndex(), 2);
    QCOMPARE(child<QComboBox>("syllables")->currentIndex(), 1);
    QCOMPARE(child<QComboBox>("tone")->currentIndex(), 4);
    QCOMPARE(child<QComboBox>("length")->currentIndex(), 7);
    QCOMPARE(child<QComboBox>("order")->currentIndex(), 2);
    QCOMPARE(settings->value("options/order").toString(), "everyday");
    QVERIFY(child<QCheckBox>("allWords")->isChecked());
    QStringList items;
    for (int i = 0; i < field->count(); ++i)
        items << field->itemText(i);
    QCOMPARE(items, (QStringList{"光明", "中", "光"}));
    // The field starts empty after reopening, even though the history is back.
    QCOMPARE(field->input(), QString());
    // Choosing an earlier input from the drop-down searches it again.
    QSignalSpy answered(window.get(), &YunshuWindow::answerShown);
    // Choosing the second history entry searches it again without any typing.
    field->setCurrentIndex(1);
    QVERIFY(answered.wait(2000));
    QCOMPARE(field->input(), "中");
    // Under the remembered 中华通韵 only 中 itself rhymes with 中, and the remembered length of seven
    // characters leaves none of the words.
    QCOMPARE(shownAnswer(), QStringList{"zhōng    rhymes 雍    0 matches"});  // the remembered options hold
    // Only the size is compared, not the position.
    QCOMPARE(window->geometry().size(), geometry.size());
}

void YunshuWindowTest::historyKeepsTheLastTwentyInputs()
{
    History history;
    // 25 inputs, newest first: "25" heads the list and the oldest kept is "6", so 20 are kept and
    // "1" to "5" are dropped.
    for (int i = 1; i <= 25; ++i)
        history.add(QString::number(i));
    QCOMPARE(history.inputs().size(), History::Capacity);
    QCOMPARE(history.inputs().first(), "25");
    QCOMPARE(history.inputs().last(), "6");
    // Spaces are trimmed, and an input already in the history moves to the front without a second
    // copy.
    QVERIFY(history.add(" 10 "));
    QCOMPARE(history.inputs().first(), "10");
    QCOMPARE(history.inputs().count("10"), 1);
    // An input made only of spaces is refused, as is adding again the input already first.
    QVERIFY(!history.add("   "));
    QVERIFY(!history.add("10"));
    // Building from a stored list drops empty entries and later duplicates.
    const History fromFile(QStringList{"光", "", "光", "中"});
    QCOMPARE(fromFile.inputs(), (QStringList{"光", "中"}));
}

void YunshuWindowTest::chineseTextsComeFromTheTranslation()
{
    QTranslator chinese;
    // The Chinese translation comes from the resources under :/i18n, by the file prefix yunshu_.
    QVERIFY(chinese.load(QLocale(QLocale::Chinese, QLocale::China), "yunshu", "_", ":/i18n"));
    QCoreApplication::installTranslator(&chinese);
    type("光明");
    const QString title = window->windowTitle();
    const QStringList answer = shownAnswer();
    const QString tone = child<QComboBox>("tone")->itemText(1);
    // Every text is read while the translator is installed, and it is removed before any
    // comparison; a failing QCOMPARE returns at once and would otherwise leave Chinese installed
    // for the tests that follow.
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(title, "韵书");
    QCOMPARE(tone, "末字同调");
    QCOMPARE(answer.first(), "guāng míng    押 江阳 中东    共 3 个");
    QCOMPARE(answer.at(1), "2 字：2 个");
}

void YunshuWindowTest::localeChoosesTheTranslation_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese, China") << QLocale(QLocale::Chinese, QLocale::China) << "zh_CN";
    // Every Chinese locale, Singapore and Taiwan included, gets zh_CN.
    QTest::newRow("Chinese, Singapore") << QLocale(QLocale::Chinese, QLocale::Singapore) << "zh_CN";
    QTest::newRow("Chinese, Taiwan") << QLocale(QLocale::Chinese, QLocale::Taiwan) << "zh_CN";
    QTest::newRow("English, Britain") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "en_US";
    QTest::newRow("German falls back to English") << QLocale(QLocale::German, QLocale::Germany) << "en_US";
    QTest::newRow("C locale falls back to English") << QLocale::c() << "en_US";
}

void YunshuWindowTest::localeChoosesTheTranslation()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, language);
    // The translator comes back owned by the caller; unique_ptr deletes it.
    std::unique_ptr<QTranslator> translator(windowTranslator(locale, nullptr));
    QVERIFY(translator);
    QCOMPARE(translator->language(), language);
}


void YunshuWindowTest::savedGeometryIsKeptOnTheScreen_data()
{
    QTest::addColumn<QRect>("saved");
    // True when no part of the saved rectangle lies on a screen.
    QTest::addColumn<bool>("dropped");  // no part of it would be on a screen
    QTest::newRow("huge and far off the screen") << QRect(100000, 100000, 100000, 100000) << true;
    QTest::newRow("left of the screen") << QRect(-5000, 10, 600, 400) << true;
    QTest::newRow("larger than the screen") << QRect(0, 0, 5000, 4000) << false;
    QTest::newRow("hanging over the right edge") << QRect(500, 100, 700, 500) << false;
}

void YunshuWindowTest::savedGeometryIsKeptOnTheScreen()
{
    QFETCH(QRect, saved);
    QFETCH(bool, dropped);
    {
        // A plain widget, placed at the saved rectangle, produces geometry data in the form
        // saveGeometry writes.
        QWidget stranger;
        stranger.setGeometry(saved);
        settings->setValue("window/geometry", stranger.saveGeometry());
        // Written to the file before the new window reads the settings.
        settings->sync();
    }
    window.reset();
    makeWindow(fixtureLexicon);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect geometry = window->geometry();
    // Whatever was saved, the restored window must lie inside the primary screen's available area.
    QVERIFY2(screen.contains(geometry), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                     .arg(geometry.x()).arg(geometry.y()).arg(geometry.width())
                                                     .arg(geometry.height()).arg(screen.width()).arg(screen.height())));
    if (!dropped)
        QCOMPARE(geometry.intersected(saved), geometry.intersected(saved.intersected(screen)));
    // What is saved back is what was shown.
    window->close();
    window.reset();
    makeWindow(fixtureLexicon);
    QCOMPARE(window->geometry(), geometry);
}

void YunshuWindowTest::longInputNeverWidensTheWindow_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("paste");
    const QString longWord = QString(100, QChar(u'光'));
    // A 100-character entry sits in the history before the window is built.
    QTest::newRow("a long entry in the history") << QStringList{longWord, "光"} << QString();
    // 300 x characters are not pinyin, so the window can only report a problem for them.
    QTest::newRow("300 characters pasted, not pinyin") << QStringList() << QString(300, u'x');
    QTest::newRow("300 characters pasted, Han") << QStringList() << QString(300, QChar(u'明'));
    QTest::newRow("300 characters pasted, unknown") << QStringList() << QString(300, QChar(u'龘'));
}

void YunshuWindowTest::longInputNeverWidensTheWindow()
{
    QFETCH(QStringList, history);
    QFETCH(QString, paste);
    // Written before the window is made, so it starts with these entries in its drop-down.
    settings->setValue("history/inputs", history);
    window.reset();
    makeWindow(fixtureLexicon);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The width as first shown, which neither the history nor a paste may change.
    const int width = window->width();
    QVERIFY(window->minimumSizeHint().width() <= width);
    if (!paste.isEmpty()) {
        QGuiApplication::clipboard()->setText(paste);
        QSignalSpy answered(window.get(), &YunshuWindow::answerShown);
        field->lineEdit()->paste();
        QVERIFY(answered.count() > 0 || answered.wait(2000));
        // Layout changes caused by the paste are processed before the width is measured.
        QCoreApplication::processEvents();
        // All 300 characters are kept, being fewer than the field's paste limit.
        QCOMPARE(field->input(), paste);
    }
    QCOMPARE(window->width(), width);
    QVERIFY2(window->minimumSizeHint().width() <= width, qPrintable(QString::number(window->minimumSizeHint().width())));
    QVERIFY(field->sizeHint().width() <= width);
    // The whole of a long entry is still there to read, in its tooltip.
    for (int i = 0; i < field->count(); ++i)
        QCOMPARE(field->itemData(i, Qt::ToolTipRole).toString(), field->itemText(i));
}

void YunshuWindowTest::manyUnknownCharactersAreNamedBriefly()
{
    window->show();
    QString many;
    // 200 characters from U+20000 to U+200C7, all outside the BMP.
    for (char32_t character = 0x20000; character < 0x20000 + 200; ++character)
        many += QString::fromUcs4(&character, 1);
    QSignalSpy answered(window.get(), &YunshuWindow::answerShown);
    // setEditText puts the whole text in at once, as a paste would.
    field->setEditText(many);
    QVERIFY(answered.count() > 0 || answered.wait(2000));
    const QString text = child<QLabel>("problem")->text();
    // A line is answered by its end, so only the end's characters are named.
    QVERIFY2(text.startsWith(QString::fromUcs4(U"No reading is known for 𠃆、𠃇: the lexicon ")), qPrintable(text));
    // The message stays short no matter how many characters lack a reading.
    QVERIFY(text.size() < 400);
    QVERIFY(window->statusBar()->currentMessage().size() < 400);
}

void YunshuWindowTest::aPastedPageIsCutAndSaid_data()
{
    QTest::addColumn<QString>("paste");
    QTest::addColumn<QString>("kept");
    // The paste is cut to exactly SearchField::MaxInputLength characters.
    const QString page = QString(SearchField::MaxInputLength, QChar(u'光'));
    QTest::newRow("a page of one character") << QString(5000, QChar(u'光')) << page;
    // 𠀀 is two UTF-16 units, and the limit falls between them: the field keeps none of it.
    const QString before = QString(SearchField::MaxInputLength - 1, QChar(u'光'));
    QTest::newRow("a character beyond the BMP at the cut") << before + QString::fromUcs4(U"𠀀") + page << before;
}

void YunshuWindowTest::aPastedPageIsCutAndSaid()
{
    QFETCH(QString, paste);
    QFETCH(QString, kept);
    window->show();
    QGuiApplication::clipboard()->setText(paste);
    QSignalSpy answered(window.get(), &YunshuWindow::answerShown);
    field->lineEdit()->paste();
    QVERIFY(answered.count() > 0 || answered.wait(2000));
    // The input and the text in the line edit must both be the cut text.
    QCOMPARE(field->input(), kept);
    QCOMPARE(field->lineEdit()->text(), kept);
    const QString said = window->statusBar()->currentMessage();
    // The status bar ends by saying how much of the paste was kept.
    QVERIFY2(said.endsWith(QStringLiteral("(the field keeps the first %1 characters of a paste)")
                               .arg(SearchField::MaxInputLength)),
             qPrintable(said));
}

void YunshuWindowTest::inputProblemsHaveTheirReason_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("problem");  // empty: answered
    QTest::newRow("tone given twice") << "guāng1"
        << "“guāng1” gives a tone twice, by a mark and a digit: type guāng or guang1.";
    QTest::newRow("pinyin mixed with Han") << "guang1明"
        << "“guang1明” mixes pinyin and Han characters: type 光明 or guang1 ming2.";
    // Full-width letters and digits are read as ordinary pinyin; they must find words, which is
    // checked below.
    QTest::newRow("full-width pinyin") << "ｇｕａｎｇ１" << QString();
    // A lone ideographic space or lone punctuation is answered without any message.
    QTest::newRow("ideographic space alone") << "\u3000" << QString();
    QTest::newRow("punctuation alone") << "，。！" << QString();
    // The variation selector is passed over and 光 is answered, which is also checked below.
    QTest::newRow("variation selector after a character") << "光\uFE00" << QString();
}

void YunshuWindowTest::inputProblemsHaveTheirReason()
{
    QFETCH(QString, input);
    QFETCH(QString, problem);
    window->show();
    QSignalSpy answered(window.get(), &YunshuWindow::answerShown);
    field->setEditText(input);
    QVERIFY(answered.count() > 0 || answered.wait(2000));
    auto *shown = child<QLabel>("problem");
    // The label's text counts only while it is visible, so a hidden label must go with an empty
    // problem.
    QCOMPARE(shown->isVisible() ? shown->text() : QString(), problem);
    if (input == "ｇｕａｎｇ１" || input == "光\uFE00")
        QVERIFY(model->wordCount() > 0);
}

// yayun refuses the two together (64); the window says the same rather than "0 matches".
void YunshuWindowTest::patternAgainstTheLengthIsSaid()
{
    type("光");
    QVERIFY(model->wordCount() > 0);
    // Item 7 asks for seven characters.
    child<QComboBox>("length")->setCurrentIndex(7);
    // Sixteen places in the pattern: no word can have sixteen places and seven characters.
    child<QLineEdit>("pattern")->setText(QString(16, QChar(u'中')));
    const QString expected = "The pattern has 16 places but the length asks for 7 characters: no word fits both. "
                             "Change one of them.";
    // No words are left, and the label and status bar both give the reason.
    QCOMPARE(model->wordCount(), 0);
    QCOMPARE(child<QLabel>("problem")->text(), expected);
    QCOMPARE(window->statusBar()->currentMessage(), expected);
    // A pattern of seven places agrees with the length and hides the message.
    child<QLineEdit>("pattern")->setText(QString(7, QChar(u'中')));
    QVERIFY(child<QLabel>("problem")->isHidden());
}

// Two windows, each with its own settings object on the same file, as two processes have.
void YunshuWindowTest::twoWindowsKeepEachOthersHistory()
{
    // A second QSettings on the same file, as a second process would have.
    QSettings otherSettings(folder.filePath("settings.ini"), QSettings::IniFormat);
    YunshuWindow other(fixtureLexicon, &otherSettings);
    QSignalSpy otherLoaded(&other, &YunshuWindow::lexiconReady);
    // The other window may already have signalled ready by this point, hence the count check
    // before waiting.
    QVERIFY(otherLoaded.count() > 0 || otherLoaded.wait(5000));
    type("guang1");
    // Return commits guang1 to this window's history.
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    auto *otherField = other.findChild<SearchField *>("searchField");
    typeText(otherField->lineEdit(), "ming2");
    QTest::keyClick(otherField->lineEdit(), Qt::Key_Return);
    window->close();
    other.close();
    // The other settings object is written out before the file is read afresh.
    otherSettings.sync();
    QSettings reread(folder.filePath("settings.ini"), QSettings::IniFormat);
    // Both inputs are in the file, the other window's first, as it closed after this one.
    QCOMPARE(reread.value("history/inputs").toStringList(), (QStringList{"ming2", "guang1"}));
}

// Two windows add to and take from their 选词 lists: each saves its own changes on top of the
// other's, never its whole list over them.
void YunshuWindowTest::twoWindowsKeepEachOthersChoices()
{
    QSettings otherSettings(folder.filePath("settings.ini"), QSettings::IniFormat);
    YunshuWindow other(fixtureLexicon, &otherSettings);
    auto *mine = child<ChoiceList>("choiceList");
    auto *theirs = other.findChild<ChoiceList *>("choiceList");
    QVERIFY(mine && theirs);
    // add() returns how many words were new to the list.
    QCOMPARE(mine->add({"上", "光明"}), 2);
    QCOMPARE(theirs->add({"也"}), 1);
    // Each shows the other's word from its next change on.
    QCOMPARE(theirs->words(), (QStringList{"上", "光明", "也"}));
    // Row 1 is 光明, removed in the other window.
    theirs->findChild<QListWidget *>("choices")->setCurrentRow(1);
    theirs->findChild<QPushButton *>("removeChoices")->click();
    QCOMPARE(mine->add({"中"}), 1);
    // The removal made by the other window reaches this one at its next change.
    QCOMPARE(mine->words(), (QStringList{"上", "也", "中"}));
    window->close();
    other.close();
    otherSettings.sync();
    QSettings reread(folder.filePath("settings.ini"), QSettings::IniFormat);
    QCOMPARE(reread.value("choices/words").toStringList(), (QStringList{"上", "也", "中"}));

    // Clearing takes off what the window showed, not what the other added since.
    QCOMPARE(theirs->add({"星"}), 1);
    child<QPushButton>("clearChoices")->click();
    // The clear takes off only 上, 也 and 中, the words this window showed, and so 星 from the other
    // window remains.
    QCOMPARE(mine->words(), QStringList{"星"});
    other.close();
    // sync() rereads the file the other window has just written.
    reread.sync();
    QCOMPARE(reread.value("choices/words").toStringList(), QStringList{"星"});
}

void YunshuWindowTest::answerShownForASecondIsKept()
{
    window->show();
    // Replaced at once: a step of typing, not a search.
    type("光");
    // 光 is replaced at once, so it never enters the history.
    replaceInput("明");
    // 明 stays on screen, and within three seconds it becomes the one history entry.
    QTRY_COMPARE_WITH_TIMEOUT(field->count(), 1, 3000);
    QCOMPARE(field->itemText(0), "明");
    QTest::qWait(1500);
    // Another second and a half brings no further entry.
    QCOMPARE(field->count(), 1);
    // Acted on: copied.
    replaceInput("光");
    view->setCurrentIndex(wordIndex("阳光"));
    // Copying acts on the answer, so 光 heads the history at once, without any wait.
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(field->itemText(0), "光");
}

void YunshuWindowTest::unwritableSettingsAreSaidOnce()
{
    // A file where the settings' folder should be: no one, not even root, can write there.
    QFile blocker(folder.filePath("blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    window.reset();
    settings = std::make_unique<QSettings>(folder.filePath("blocked/settings.ini"), QSettings::IniFormat);
    makeWindow(fixtureLexicon);
    window->show();
    QStringList messages;
    // Every status bar message from here on is collected, since a later message would replace an
    // earlier one.
    connect(window->statusBar(), &QStatusBar::messageChanged, this, [&](const QString &text) { messages << text; });
    for (const QString input : {"光", "中"}) {
        replaceInput(input);
        // Each Return commits an input, and each commit tries to save the settings.
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    }
    const QStringList saying = messages.filter("Cannot save the settings");
    // Two failed saves, but the failure is said only once, naming the settings file.
    QCOMPARE(saying.size(), 1);
    QVERIFY2(saying.first().contains(folder.filePath("blocked/settings.ini")), qPrintable(saying.first()));
}

void YunshuWindowTest::onlyTheShippedLexiconAsksForAReinstall()
{
    const rhymes::LexiconError missing{rhymes::LexiconError::Kind::CannotRead, "/x/words.txt", 0,
                                       "No such file or directory"};
    // The second argument marks the lexicon as the shipped one; only then does the message ask for
    // a reinstall.
    QVERIFY(Problems::lexicon(missing, true).contains("Reinstall the package"));
    QVERIFY(!Problems::lexicon(missing, false).contains("Reinstall"));
}

void YunshuWindowTest::nearRhymesFollowTheExactOnes()
{
    type("梦想");
    QCOMPARE(shownAnswer(), (QStringList{"mèng xiǎng    rhymes 中东 江阳    1 match", "2 characters: 1 match", "梦想"}));
    QCheckBox *near = child<QCheckBox>("near");
    QVERIFY(near);
    QSignalSpy answered(window.get(), &YunshuWindow::answerShown);
    near->setChecked(true);
    // Ticking the box must answer at once, within its signal.
    QVERIFY(answered.count() > 0);
    // 银行 (yin hang) is more frequent than 梦想, and still comes after it, marked near.
    QCOMPARE(shownAnswer(), (QStringList{"mèng xiǎng    rhymes 中东 江阳    2 matches (1 near)",
                                         "2 characters: 2 matches", "梦想 银行"}));
    // isNear tells, row by row, an exact rhyme from a near one.
    QVERIFY(!model->isNear(wordIndex("梦想").row()));
    QVERIFY(model->isNear(wordIndex("银行").row()));
    QCOMPARE(model->data(wordIndex("银行"), Qt::ToolTipRole).toString(), "yín háng (near rhyme)");
    window->close();
    // The option is saved when the window closes.
    QCOMPARE(settings->value("options/near").toBool(), true);
}

void YunshuWindowTest::linesAreAnsweredByTheirEnd_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("status");
    // The punctuation at the end is passed over; the last two characters, 月光, are compared 双押.
    QTest::newRow("a line compares its last two")
        << "我爱床前的月光，"
        << QStringList{"我爱床前的月光， → 月光, 双押    yuè guāng    rhymes 乜斜 江阳    1 match"} << QString()
        << "1 rhyming word for 月光";
    // Leading spaces and the trailing line feed are passed over; the status counts 3 + 1 = 4 words
    // for the two ends.
    QTest::newRow("pasted lines answer each end")
        << "处处都是光明，\n  我心中的梦想。\n"
        << QStringList{"处处都是光明， → 光明, 双押    guāng míng    rhymes 江阳 中东    3 matches",
                       "我心中的梦想。 → 梦想, 双押    mèng xiǎng    rhymes 中东 江阳    1 match"}
        << QString() << "4 rhyming words for 光明、梦想";
    // 霜 has no reading in the fixture lexicon, so its line is named in the problem while the other
    // line is still answered.
    QTest::newRow("a line without a reading is named, the others answered")
        << "处处都是光明\n疑是地上霜"
        << QStringList{"处处都是光明 → 光明, 双押    guāng míng    rhymes 江阳 中东    3 matches"}
        << "No reading is known for 霜" << "3 rhyming words for 光明";
    // The status bar names every line answered, however many.
    QStringList forty;
    QStringList fortyEnds;
    for (int line = 0; line < 40; ++line) {
        forty << "处处都是光明 → 光明, 双押    guāng míng    rhymes 江阳 中东    3 matches";
        fortyEnds << "光明";
    }
    // 41 lines, of which 40 are answered at 3 words each, so the status bar gives 120 words and
    // names all forty ends.
    QTest::newRow("a pasted book is answered as far as its first forty lines")
        << QString("处处都是光明\n").repeated(41) << forty << "Only the first 40 of the 41 lines are answered"
        << "120 rhyming words for " + fortyEnds.join("、");
}

void YunshuWindowTest::linesAreAnsweredByTheirEnd()
{
    QFETCH(QString, input);
    QFETCH(QStringList, headings);
    QFETCH(QString, problem);
    QSignalSpy answered(window.get(), &YunshuWindow::answerShown);
    // setText keeps the line feeds, which keystrokes could not put in a single line edit.
    field->lineEdit()->setText(input);  // as a paste puts it
    // search() is called straight away and answers at once; the spy has counted it by the next
    // line.
    window->search();
    QVERIFY(answered.count() > 0);
    QStringList shown;
    for (const AnswerModel::Block &block : model->blocks())
        if (block.kind == AnswerModel::RowKind::ReadingHeading)
            shown << model->text(block.firstRow);
    QCOMPARE(shown, headings);
    QLabel *trouble = child<QLabel>("problem");
    // isVisibleTo is used because the window is never shown here.
    QCOMPARE(trouble->isVisibleTo(window.get()), !problem.isEmpty());
    // With no problem expected, the prefix is empty and any text passes.
    QVERIFY2(trouble->text().startsWith(problem), qPrintable(trouble->text()));
    QFETCH(QString, status);
    QCOMPARE(window->statusBar()->currentMessage(), status);
}

namespace {

// The inked pixels of the rectangle: how many lean to blue (the link colour) and how many are grey
// (the placeholder colour). Hues rather than exact colours, as text is drawn antialiased.
struct Ink {
    int blue = 0;
    int grey = 0;
};

// The rectangle's bounds are included on every side; a pixel that is neither background, bluish
// nor greyish is counted in neither field.
Ink inkIn(const QImage &image, const QRect &rect)
{
    Ink ink;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Lightness over 230 is taken as background, whatever its hue.
            if (pixel.lightness() > 230)
                continue;  // background
            // For example, a pixel of red 60 and blue 120 counts as blue, one of red 100 and blue
            // 110 as grey.
            if (pixel.blue() > pixel.red() + 40)
                ++ink.blue;
            else if (std::abs(pixel.blue() - pixel.red()) < 20)
                ++ink.grey;
        }
    return ink;
}

}  // namespace

void YunshuWindowTest::pinyinRowSetsOffTheRhymingSyllables()
{
    window->resize(700, 500);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    type("光明");
    const QModelIndex word = wordIndex("放光明");
    QVERIFY(word.isValid());
    // Both syllables of 光明 rhyme in 放光明, so two syllables are marked.
    QCOMPARE(model->rhymingSyllables(word.row()), 2);
    // Below the characters, fang in the placeholder colour on the left, guang ming in the link
    // colour on the right.
    const QRect cell = view->visualRect(word);
    // The grab is converted to one known format before its pixels are read.
    const QImage image = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Cell coordinates are in device-independent pixels and the grab is in device pixels, so both
    // corners are multiplied by the ratio.
    const qreal scale = image.devicePixelRatio();
    // The band runs from three fifths of the cell's height down to its bottom, where the pinyin is
    // drawn.
    const QRect pinyinBand(QPoint(cell.left(), cell.top() + cell.height() * 3 / 5) * scale,
                           QPoint(cell.right(), cell.bottom()) * scale);
    // The left quarter of the band, where fang is drawn; for a band of 100 pixels that is 25
    // pixels.
    const QRect left = pinyinBand.adjusted(0, 0, -pinyinBand.width() * 3 / 4, 0);
    // The right half of the band, where guang ming is drawn; for a band of 100 pixels, the 50 on
    // the right.
    const QRect right = pinyinBand.adjusted(pinyinBand.width() / 2, 0, 0, 0);
    const Ink leftInk = inkIn(image, left);
    const Ink rightInk = inkIn(image, right);
    QVERIFY2(leftInk.grey > 3 && leftInk.grey > leftInk.blue, qPrintable(QString::number(leftInk.grey)));
    QVERIFY2(rightInk.blue > 5 && rightInk.blue > rightInk.grey, qPrintable(QString::number(rightInk.blue)));
    // The cell is wide enough for the whole pinyin, wider than the three characters alone.
    QVERIFY(cell.width() > view->fontMetrics().horizontalAdvance(QStringLiteral("放光明")) * 5 / 4);
}

void YunshuWindowTest::pinyinRowCanBeHidden()
{
    type("光");
    QCheckBox *pinyin = child<QCheckBox>("pinyinShown");
    // The pinyin row is shown by default: the box is ticked and the view agrees.
    QVERIFY(pinyin && pinyin->isChecked() && view->pinyinShown());
    const int withPinyin = view->visualRect(wordIndex("阳光")).height();
    pinyin->setChecked(false);
    QVERIFY(!view->pinyinShown());
    // Hiding the pinyin makes the cells shorter.
    QVERIFY(view->visualRect(wordIndex("阳光")).height() < withPinyin);
    window->close();
    window.reset();
    makeWindow(fixtureLexicon);
    // The unticked box is remembered in the new window.
    QVERIFY(!child<QCheckBox>("pinyinShown")->isChecked());
    QVERIFY(!view->pinyinShown());
}

void YunshuWindowTest::choiceListKeepsWordsWhileSearchingOn()
{
    window->resize(800, 500);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *choices = child<ChoiceList>("choiceList");
    auto *list = child<QListWidget>("choices");
    QVERIFY(choices && list);
    type("光");
    view->setFocus();
    view->setCurrentIndex(wordIndex("阳光"));
    // Space adds the current word to the 选词 list.
    QTest::keyClick(view, Qt::Key_Space);
    replaceInput("光明");
    const QModelIndex fangGuangming = wordIndex("放光明");
    QVERIFY(fangGuangming.isValid());
    // A middle click adds the word under the pointer.
    QTest::mouseClick(view->viewport(), Qt::MiddleButton, {}, view->visualRect(fangGuangming).center());
    view->setCurrentIndex(wordIndex("放光明"));
    // Space on 放光明, already added by the middle click, adds nothing, and the status bar says 0
    // words were added.
    QTest::keyClick(view, Qt::Key_Space);  // already there: not twice
    QCOMPARE(choices->words(), (QStringList{"阳光", "放光明"}));
    QCOMPARE(window->statusBar()->currentMessage(), "Added 0 words to the 选词 list.");

    child<QPushButton>("copyChoices")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), "阳光\n放光明");
    const QString path = folder.filePath("选词.txt");
    QString error;
    QVERIFY(choices->saveTo(path, &error));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // saveTo writes each word on a line of its own, with a final line feed.
    QCOMPARE(saved.readAll(), QByteArray("阳光\n放光明\n"));
    // Saving into a folder that does not exist fails and fills in the error.
    QVERIFY(!choices->saveTo(folder.filePath("no-such-folder/选词.txt"), &error));
    QVERIFY(!error.isEmpty());

    // Kept with the settings, even without a clean close.
    window.reset();
    makeWindow(fixtureLexicon);
    QCOMPARE(child<ChoiceList>("choiceList")->words(), (QStringList{"阳光", "放光明"}));
    auto *kept = child<QListWidget>("choices");
    kept->setCurrentRow(0);
    child<QPushButton>("removeChoices")->click();
    QCOMPARE(child<ChoiceList>("choiceList")->words(), QStringList{"放光明"});
    // Removing a word updates the settings at once too.
    QCOMPARE(settings->value("choices/words").toStringList(), QStringList{"放光明"});
}

// All the words of a large answer (66,496 rhyme with 光 in the shipped lexicon) go to the list in
// one step that leaves the window answering at once, and are taken off as fast: word by word, each
// searched for in the list and each laid out, they took six seconds and more.
void YunshuWindowTest::aWholeLargeAnswerGoesOnAndOffTheChoicesAtOnce()
{
    QStringList words;
    // 33,248 characters from U+4E00, each giving two words, one ending in 光 and one in 上: 66,496
    // words in all.
    for (char32_t character = 0x4E00; character < 0x4E00 + 66496 / 2; ++character)
        words << QString::fromUcs4(&character, 1) + "光" << QString::fromUcs4(&character, 1) + "上";
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *choices = child<ChoiceList>("choiceList");
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(choices->add(words), 66496);
    // Adding the same words again adds none.
    QCOMPARE(choices->add(words), 0);
    // Until the window takes the next event: what the user waits for.
    bool free = false;
    // The zero-delay timer runs only once the window's event loop is free again, so the time
    // measured covers everything the adds left waiting.
    QTimer::singleShot(0, window.get(), [&free] { free = true; });
    QTRY_VERIFY(free);
    const qint64 elapsed = timer.elapsed();
    QVERIFY2(elapsed < 1000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    QCOMPARE(choices->words(), words);
    QCOMPARE(settings->value("choices/words").toStringList(), words);

    // And taken off at once: row by row, that took minutes.
    auto *list = child<QListWidget>("choices");
    list->selectAll();
    // Every row but row 1 is selected, so all but one word is removed in one click.
    list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Deselect);
    timer.restart();
    child<QPushButton>("removeChoices")->click();
    const qint64 removing = timer.elapsed();
    QVERIFY2(removing < 1000, qPrintable(QStringLiteral("%1 ms").arg(removing)));
    // Row 1 is the second word made, the first character followed by 上.
    QCOMPARE(choices->words(), QStringList{words.at(1)});
    QCOMPARE(settings->value("choices/words").toStringList(), QStringList{words.at(1)});
}

void YunshuWindowTest::aLargeAnswerShowsItsBestWordsAndOffersTheRest()
{
    // No reset is needed: makeWindow replaces the window made by init().
    makeWindow(largeLexicon());
    type("光");
    const QStringList shown = shownAnswer();
    // Six lines: heading, single-character heading, 光 上, two-character heading, the 998 words, and
    // the Show all row.
    QCOMPARE(shown.size(), 6);
    QCOMPARE(shown.mid(0, 3), (QStringList{"guāng    rhymes 江阳    1,000 of 1,346 matches", "1 character: 2 shown",
                                           "光 上"}));
    // 2 + 998 = 1,000, the number shown.
    QCOMPARE(shown.at(3), "2 characters: 998 shown");
    QVERIFY(shown.at(4).startsWith(u"一光 丁光 丂光 七光 "));
    QCOMPARE(shown.at(5), "Show all 1,346");
    QCOMPARE(model->wordCount(), 1000);
    // The status bar gives the whole count, not only the shown part.
    QCOMPARE(window->statusBar()->currentMessage(), "1,346 rhyming words for 光");

    // The last row is pressed, not chosen, and says what it does.
    const int row = showAllRow();
    QCOMPARE(row, model->rowCount() - 1);
    // The Show all row is enabled but cannot be selected.
    QCOMPARE(model->flags(model->index(row, 0)), Qt::ItemIsEnabled);
    QCOMPARE(model->data(model->index(row, 0), Qt::ToolTipRole).toString(),
             "1,000 of the 1,346 rhyming words are shown, the first in the order: click, or press Enter, to show "
             "them all.");
    QAccessibleInterface *item = QAccessible::queryAccessibleInterface(view)->child(row);
    QVERIFY(item);
    QCOMPARE(item->role(), QAccessible::Button);
    QCOMPARE(item->text(QAccessible::Name), "Show all 1,346");
    QVERIFY(item->state().focusable);
    QVERIFY(item->actionInterface());
    // A screen reader can press the row as a button; press is its only action.
    QCOMPARE(item->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    QTranslator chinese;
    QVERIFY(chinese.load(QLocale(QLocale::Chinese, QLocale::China), "yunshu", "_", ":/i18n"));
    QCoreApplication::installTranslator(&chinese);
    // No new search is made: the model's texts follow the installed translator as they are read.
    const QStringList chineseAnswer = shownAnswer();
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(chineseAnswer.at(0), "guāng    押 江阳    共 1,346 个，显示 1,000 个");
    QCOMPARE(chineseAnswer.at(1), "1 字：显示 2 个");
    QCOMPARE(chineseAnswer.at(5), "显示全部 1,346 个");
}

void YunshuWindowTest::showAllBringsEveryWordInPlace_data()
{
    QTest::addColumn<QString>("how");
    // True when the word current before showing all stays current.
    QTest::addColumn<bool>("currentKept");  // else the last word shown before is current
    QTest::newRow("a click") << "click" << true;
    QTest::newRow("Enter, after the arrows went past the last word") << "enter" << false;
    QTest::newRow("Space, after End") << "space" << false;
    QTest::newRow("a screen reader's press") << "reader" << true;
}

void YunshuWindowTest::showAllBringsEveryWordInPlace()
{
    QFETCH(QString, how);
    QFETCH(bool, currentKept);
    makeWindow(largeLexicon());
    window->resize(600, 500);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    type("光");
    const int row = showAllRow();
    // Row 0 is the heading, so the Show all row must come after it.
    QVERIFY(row > 0);
    const QString lastShown = model->text(row - 1);
    view->setFocus();
    view->setCurrentIndex(wordIndex("丁光"));
    // The Show all row is scrolled into view so it can be clicked and the row before it measured.
    view->scrollTo(model->index(row, 0));
    const int lastShownTop = view->visualRect(model->index(row - 1, 0)).top();
    QSignalSpy answered(window.get(), &YunshuWindow::answerShown);
    if (how == "click") {
        // A click near the row's top left, well inside it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(model->index(row, 0)).topLeft() + QPoint(10, 10));
    } else if (how == "enter") {
        view->setCurrentIndex(model->index(row - 1, 0));
        // Right from the last word shown moves onto the Show all row.
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->currentIndex().row(), row);
        QTest::keyClick(view, Qt::Key_Return);
    } else if (how == "space") {
        // End reaches the Show all row, the last row.
        QTest::keyClick(view, Qt::Key_End);
        QCOMPARE(view->currentIndex().row(), row);
        QTest::keyClick(view, Qt::Key_Space);
    } else {
        QAccessible::queryAccessibleInterface(view)->child(row)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
    }
    // Showing all answers exactly once.
    QCOMPARE(answered.count(), 1);
    QCOMPARE(showAllRow(), -1);
    QCOMPARE(model->wordCount(), LargeAnswerWords);
    QCOMPARE(shownAnswer().at(0), "guāng    rhymes 江阳    1,346 matches");
    // 1,346 less the 2 single characters leaves 1,344 two-character words.
    QCOMPARE(shownAnswer().at(3), "2 characters: 1,344 matches");
    QCOMPARE(window->statusBar()->currentMessage(), "1,346 rhyming words for 光");
    // A click or a screen reader's press keeps 丁光 current; the keys have already moved the cursor
    // to the last word shown.
    QCOMPARE(model->text(view->currentIndex().row()), currentKept ? "丁光" : lastShown);
    // The word before the row stays where it was; the words after it follow.
    const QModelIndex kept = wordIndex(lastShown);
    // The word before the row keeps its place on screen while the new words are added after it.
    QCOMPARE(view->visualRect(kept).top(), lastShownTop);
    QVERIFY(view->viewport()->rect().contains(view->visualRect(kept)));
}

void YunshuWindowTest::aNewSearchIsLimitedAgain_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("the input typed again") << "input";
    QTest::newRow("another option") << "option";
}

void YunshuWindowTest::aNewSearchIsLimitedAgain()
{
    QFETCH(QString, change);
    makeWindow(largeLexicon());
    type("光");
    // pressShowAll does directly what a click on the row does.
    view->pressShowAll(showAllRow());
    QCOMPARE(model->wordCount(), LargeAnswerWords);
    if (change == "input") {
        replaceInput("上");
        // The same input typed again is a new search.
        replaceInput("光");
    } else {
        child<QCheckBox>("allWords")->setChecked(true);
    }
    // Back to the limit of 1,000 words, with the Show all row offered again.
    QCOMPARE(model->wordCount(), 1000);
    QVERIFY(showAllRow() > 0);
    QCOMPARE(window->statusBar()->currentMessage(), "1,346 rhyming words for 光");
}

void YunshuWindowTest::showAllAsksOnlyItsLineAgain()
{
    makeWindow(largeLexicon());
    // Two lines, each one answered on its own with its own section.
    field->lineEdit()->setText("光\n上");  // as a paste puts it
    window->search();
    QStringList headings;
    std::vector<int> showAll;
    for (const AnswerModel::Block &block : model->blocks()) {
        if (block.kind == AnswerModel::RowKind::ReadingHeading)
            headings << model->text(block.firstRow);
        if (block.kind == AnswerModel::RowKind::ShowAll)
            showAll.push_back(block.firstRow);
    }
    QCOMPARE(headings, (QStringList{"光    guāng    rhymes 江阳    1,000 of 1,346 matches",
                                    "上    shàng    rhymes 江阳    1,000 of 1,346 matches"}));
    QCOMPARE(showAll.size(), std::size_t(2));
    // The last Show all row belongs to 上's section.
    view->pressShowAll(showAll.back());
    headings.clear();
    for (const AnswerModel::Block &block : model->blocks())
        if (block.kind == AnswerModel::RowKind::ReadingHeading)
            headings << model->text(block.firstRow);
    // Only the line pressed shows all its words; 光's stays limited.
    QCOMPARE(headings, (QStringList{"光    guāng    rhymes 江阳    1,000 of 1,346 matches",
                                    "上    shàng    rhymes 江阳    1,346 matches"}));
    // 1,000 shown for 光 and all 1,346 for 上.
    QCOMPARE(model->wordCount(), 1000 + LargeAnswerWords);
    // The status bar counts both lines in full: 2 × 1,346 = 2,692.
    QVERIFY2(window->statusBar()->currentMessage().startsWith("2,692 rhyming words for "),
             qPrintable(window->statusBar()->currentMessage()));
}

void YunshuWindowTest::nearRhymesAreLimitedApart()
{
    makeWindow(largeLexicon());
    child<QCheckBox>("near")->setChecked(true);
    type("光");
    // Exact and near rhymes are limited apart: 1,000 of the 1,346 exact and 1,000 of the 1,005
    // near make 2,000 of 2,351.
    QCOMPARE(shownAnswer().at(0), "guāng    rhymes 江阳    2,000 of 2,351 matches (1,000 of 1,005 near)");
    QCOMPARE(model->wordCount(), 2000);
    QCOMPARE(model->text(showAllRow()), "Show all 2,351");
    QVERIFY(!model->isNear(wordIndex("一光").row()));
    QVERIFY(model->isNear(wordIndex("一安").row()));
    // One press shows all of both the exact and the near words.
    view->pressShowAll(showAllRow());
    QCOMPARE(shownAnswer().at(0), "guāng    rhymes 江阳    2,351 matches (1,005 near)");
    QCOMPARE(window->statusBar()->currentMessage(), "2,351 rhyming words for 光");
}

// Ctrl+T opens the 词谱 beside the lexicon (here one tune) in a dock: its list and the page of
// the tune chosen.
void YunshuWindowTest::tunesOpenBesideTheAnswer()
{
    QAction *tunes = child<QAction>("tunesAction");
    QVERIFY(tunes);
    QCOMPARE(tunes->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    // Triggering the action shows the dock.
    tunes->trigger();
    auto *dock = child<QDockWidget>("tunesDock");
    QVERIFY(dock);
    QVERIFY(!dock->isHidden());
    auto *list = dock->findChild<QListWidget *>("tuneList");
    QVERIFY(list);
    QCOMPARE(list->count(), 1);
    // The one tune and its count of characters, separated by an ideographic space.
    QCOMPARE(list->item(0)->text(), QStringLiteral("如梦令　33字"));
    auto *page = dock->findChild<QTextBrowser *>("tunePage");
    QVERIFY(page);
    QVERIFY(page->toPlainText().startsWith(QStringLiteral("如梦令")));
    dock->hide();
    tunes->trigger();
    // Triggering again after hiding brings the dock back.
    QVERIFY(!dock->isHidden());
}

// 按此调填词 on the tune page: the 格律检查 tab, its form 词, and the form's template in place of the
// text (Ctrl+Z brings the text back); a 词 written over it is checked against the tune.
void YunshuWindowTest::writingToATuneOpensItsTemplate()
{
    auto *pane = child<CheckPane>("checkPane");
    auto *editor = pane->findChild<QPlainTextEdit *>("poemText");
    // The text the template replaces, which undo must bring back.
    editor->setPlainText(QStringLiteral("床前明月光"));
    child<QAction>("tunesAction")->trigger();
    auto *page = child<QTextBrowser>("tunePage");
    // The tune's page links its first form through a write:1 anchor.
    QVERIFY(page->toHtml().contains(QStringLiteral("href=\"write:1\"")));
    // The signal is emitted directly, as clicking the link would.
    emit page->anchorClicked(QUrl(QStringLiteral("write:1")));

    QCOMPARE(window->findChild<QTabWidget *>()->currentWidget(), pane);
    QCOMPARE(pane->findChild<QComboBox *>("checkForm")->currentData().toString(), QStringLiteral("词"));
    // The tune's name, then each line of the form: ⊙ for either tone class, ● and ○ for the set
    // ones.
    QCOMPARE(editor->toPlainText(), QStringLiteral("如梦令\n⊙●⊙○⊙●。\n⊙●⊙○⊙●。\n⊙●●○○，\n⊙●⊙○⊙●。\n⊙●。\n⊙●。\n"
                                                  "⊙●⊙○⊙●。\n"));
    // The cursor is put on the first line of the template, just below the name.
    QCOMPARE(editor->textCursor().blockNumber(), 1);
    QVERIFY(window->statusBar()->currentMessage().startsWith(QStringLiteral("如梦令, form 1: type over")));
    // One undo gives back the old text, so the template went in as a single edit.
    editor->undo();
    QCOMPARE(editor->toPlainText(), QStringLiteral("床前明月光"));

    emit page->anchorClicked(QUrl(QStringLiteral("write:1")));
    // A poem written over the template, then checked against the tune.
    editor->setPlainText(QStringLiteral("如梦令\n常记溪亭日暮，沉醉不知归路。兴尽晚回舟，误入藕花深处。争渡，争渡，惊起一滩鸥鹭。"));
    pane->check();
    QVERIFY2(pane->findChild<QLabel *>("checkSummary")->text().startsWith(QStringLiteral("词 · 如梦令, form 1 · ")),
             qPrintable(pane->findChild<QLabel *>("checkSummary")->text()));
    QCOMPARE(pane->report().tune.name, std::string("如梦令"));
    // The check's report names the tune and its form 1.
    QCOMPARE(pane->report().tune.form, 1);
}

// A pasted verse's lines are listed; choosing one, or Ctrl+PgDown and Ctrl+PgUp, brings its answer
// to the top of the view with its first word current, and the list follows the scrolling.
void YunshuWindowTest::thePastedLinesAreGoneThroughOneByOne()
{
    window->resize(820, 400);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const QStringList lines = {"处处都是光明", "我心中的梦想", "我爱床前的月光", "天天都是光明", "你心中的梦想",
                               "他爱窗前的月光", "到处都是光明", "她心中的梦想", "你爱窗前的月光"};
    // The lines go into the field as a paste would put them.
    field->lineEdit()->setText(lines.join(u'\n'));  // as a paste puts it
    window->search();
    auto *chooser = child<QComboBox>("lineChooser");
    QVERIFY(child<QWidget>("lineBar")->isVisible());
    QStringList listed;
    for (int item = 0; item < chooser->count(); ++item)
        listed << chooser->itemText(item);
    QCOMPARE(listed, (QStringList{"处处都是光明 → 光明", "我心中的梦想 → 梦想", "我爱床前的月光 → 月光",
                                  "天天都是光明 → 光明", "你心中的梦想 → 梦想", "他爱窗前的月光 → 月光",
                                  "到处都是光明 → 光明", "她心中的梦想 → 梦想", "你爱窗前的月光 → 月光"}));
    // A view taller than the answer could not scroll, and scrolling is what the checks below need.
    QVERIFY2(view->verticalScrollBar()->maximum() > 0, "the answer must be taller than the view");

    // The heading of the line is the first thing in the view, the line's first word current.
    const auto showsLine = [&](int line) {
        // lineStarts gives, for each input line, the row of its heading.
        const int heading = model->lineStarts()[static_cast<std::size_t>(line)];
        const int top = view->visualRect(model->index(heading, 0)).top();
        // A line is shown when the chooser names it, its heading starts within one font line of
        // the view's top, and the current row is a word answering that line.
        return chooser->currentIndex() == line && top >= 0 && top <= view->fontMetrics().height()
            && model->inputOf(view->currentIndex().row()) == lines[line].toStdString()
            && model->kind(view->currentIndex().row()) == AnswerModel::RowKind::Word;
    };
    chooser->setFocus();
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(chooser, Qt::Key_Down);
    QVERIFY(showsLine(3));
    // Ctrl+PgDown works from the field as well as from the view.
    QTest::keyClick(field->lineEdit(), Qt::Key_PageDown, Qt::ControlModifier);
    QVERIFY(showsLine(4));
    QTest::keyClick(view, Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_PageUp, Qt::ControlModifier);
    QVERIFY(showsLine(2));
    // Going through the lines leaves the input as it was.
    QCOMPARE(field->lineEdit()->text(), lines.join(u'\n'));
    view->verticalScrollBar()->setValue(0);
    // Scrolling the view back to the top makes the chooser follow, back to the first line.
    QCOMPARE(chooser->currentIndex(), 0);

    replaceInput("光明");
    // A single-line input hides the bar of lines.
    QVERIFY(child<QWidget>("lineBar")->isHidden());
    QTest::keyClick(field->lineEdit(), Qt::Key_PageDown, Qt::ControlModifier);
    // Ctrl+PgDown then does nothing, and the view stays at the top.
    QCOMPARE(view->verticalScrollBar()->value(), 0);
}

// A reading's heading longer than the view is wide (a large font, a line as input) takes more
// lines, all inside its row.
void YunshuWindowTest::aLongReadingHeadingWrapsWithinTheView()
{
    showInLargeType(2.5, "我爱床前的月光，");
    QFont bold = view->font();
    // The heading is measured with the view's font made bold.
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int headings = 0;
    for (const AnswerModel::Block &block : model->blocks()) {
        if (block.kind != AnswerModel::RowKind::ReadingHeading)
            continue;
        ++headings;
        const QRect rect = view->visualRect(model->index(block.firstRow, 0));
        const QString text = model->text(block.firstRow);
        // Text more than twice the row's width needs at least three lines when wrapped.
        QVERIFY2(metrics.horizontalAdvance(text) > rect.width() * 2, "the heading must need three lines");
        // Where the wrapped heading is drawn, aligned to the bottom left of its row.
        const QRect drawn = metrics.boundingRect(rect, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, text);
        QVERIFY2(rect.contains(drawn), qPrintable(QStringLiteral("the text takes %1x%2 of %3x%4")
                                                      .arg(drawn.width()).arg(drawn.height())
                                                      .arg(rect.width()).arg(rect.height())));
        QVERIFY(rect.right() < view->viewport()->width());
    }
    // One line of input gives exactly one reading heading.
    QCOMPARE(headings, 1);
}

// The cells of a full line of words share out its width: as much room after the last as before the first.
void YunshuWindowTest::wordCellsFillTheirLine()
{
    showInLargeType(3, "光");
    int fullLines = 0;
    for (const AnswerModel::Block &block : model->blocks()) {
        if (block.kind != AnswerModel::RowKind::Word)
            continue;
        const QRect first = view->visualRect(model->index(block.firstRow, 0));
        int columns = 1;
        // Counts the cells sharing the first cell's top, which is the block's first line.
        while (columns < block.rowCount
               && view->visualRect(model->index(block.firstRow + columns, 0)).top() == first.top())
            ++columns;
        // A block that fits on one line has nothing to share out.
        if (columns == block.rowCount)
            continue;  // a line not full
        ++fullLines;
        const QRect last = view->visualRect(model->index(block.firstRow + columns - 1, 0));
        const int before = first.left();
        const int after = view->viewport()->width() - 1 - last.right();
        // The spare width is shared among the columns, so the room after the last cell is at least
        // as much as before the first and more by fewer pixels than there are columns: with 5
        // columns and 2 before, 2 to 6 after.
        QVERIFY2(after >= before && after - before < columns,
                 qPrintable(QStringLiteral("%1 pixels before the line, %2 after").arg(before).arg(after)));
    }
    // At least one block must fill a line, or nothing would have been checked.
    QVERIFY2(fullLines > 0, "the view must be narrower than a length's words");
}

// Creates the application and runs every test function; the .moc include is needed as the Q_OBJECT
// class is declared in this file.
QTEST_MAIN(YunshuWindowTest)
#include "yunshu_window_test.moc"
