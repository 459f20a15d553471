// The 格律检查 pane on the shipped lexicon and rhyme books: typing a poem shows its marks and
// form, a seeded fault is listed at its line, a suggestion goes into the text in place of the
// word and comes out with Ctrl+Z, and empty or huge pastes stay quick. With the window on the
// fixture lexicon: the tab, and the text, form and scheme kept over a close.

#include "checkpane.h"
#include "poemeditor.h"
#include "poemmarks.h"
#include "poemplaces.h"
#include "translations.h"
#include "typing.h"
#include "yunshuwindow.h"

#include "rhymes/classical.h"
#include "rhymes/lexicon.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <memory>
#include <variant>

namespace {

const QString dengGao = QStringLiteral("风急天高猿啸哀，渚清沙白鸟飞回。\n无边落木萧萧下，不尽长江滚滚来。\n"
                                       "万里悲秋常作客，百年多病独登台。\n艰难苦恨繁霜鬓，潦倒新停浊酒杯。");
// 王昌龄《出塞》, a 平起首句入韵 七绝 without a fault, rhyming in 十五删 (关 还 山).
const QString chuSai = QStringLiteral("秦时明月汉时关，万里长征人未还。\n但使龙城飞将在，不教胡马度阴山。");

}  // namespace

class CheckPaneTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typingAPoemShowsItsMarksAndForm();
    void marksAreReadableWithoutTheColours();
    void seededFaultIsListedAtItsLine_data();
    void seededFaultIsListedAtItsLine();
    void doubleClickingASuggestionReplacesTheWord();
    void clickingACharacterChoosesItsFault();
    void pastesStayBounded_data();
    void pastesStayBounded();
    void wordAtFaultSkipsNotes_data();
    void wordAtFaultSkipsNotes();
    void theWindowKeepsThePanesTextFormAndScheme();
    void everyControlHasANameAndATooltip();

private:
    void check(const QString &text);
    QStringList findingTexts() const;

    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<rhymes::Lexicon> lexicon;
    std::unique_ptr<rhymes::RhymeBooks> books;
    std::unique_ptr<CheckPane> pane;
    PoemEditor *editor = nullptr;
    PoemMarks *marks = nullptr;
    QListWidget *findings = nullptr;
    QListWidget *suggestions = nullptr;
};

void CheckPaneTest::initTestCase()
{
    QVERIFY(folder.isValid());
    QVERIFY(installTranslations(*qApp, QLocale(QLocale::English, QLocale::UnitedStates)));
    auto loaded = rhymes::Lexicon::load(SHIPPED_LEXICON);
    QVERIFY2(std::holds_alternative<rhymes::Lexicon>(loaded), SHIPPED_LEXICON);
    lexicon = std::make_unique<rhymes::Lexicon>(std::move(std::get<rhymes::Lexicon>(loaded)));
    auto loadedBooks = rhymes::loadRhymeBooks(SHIPPED_LEXICON);
    QVERIFY(std::holds_alternative<rhymes::RhymeBooks>(loadedBooks));
    books = std::make_unique<rhymes::RhymeBooks>(std::move(std::get<rhymes::RhymeBooks>(loadedBooks)));
}

void CheckPaneTest::init()
{
    QFile::remove(folder.filePath("settings.ini"));
    settings = std::make_unique<QSettings>(folder.filePath("settings.ini"), QSettings::IniFormat);
    pane = std::make_unique<CheckPane>(settings.get());
    pane->resize(760, 520);
    pane->setSources(lexicon.get(), books.get(), {});
    editor = pane->findChild<PoemEditor *>("poemText");
    marks = pane->findChild<PoemMarks *>("poemMarks");
    findings = pane->findChild<QListWidget *>("checkFindings");
    suggestions = pane->findChild<QListWidget *>("checkSuggestions");
    QVERIFY(editor && marks && findings && suggestions);
}

void CheckPaneTest::cleanup()
{
    pane.reset();
    settings.reset();
}

void CheckPaneTest::check(const QString &text)
{
    QSignalSpy checked(pane.get(), &CheckPane::checked);
    pane->setText(text);
    QVERIFY(checked.count() > 0 || checked.wait(2000));
}

QStringList CheckPaneTest::findingTexts() const
{
    QStringList texts;
    for (int row = 0; row < findings->count(); ++row)
        texts << findings->item(row)->text();
    return texts;
}

void CheckPaneTest::typingAPoemShowsItsMarksAndForm()
{
    pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
    QSignalSpy checked(pane.get(), &CheckPane::checked);
    editor->setFocus();
    typeText(editor, dengGao);
    QTRY_VERIFY(checked.count() > 0 && pane->report().lines.size() == 8);
    QCOMPARE(editor->toPlainText(), dengGao);
    QCOMPARE(pane->report().form, std::string("七言律诗"));
    QVERIFY2(pane->report().faults.empty(), qPrintable(findingTexts().join(u'\n')));
    QVERIFY(pane->findChild<QLabel *>("checkSummary")->text().startsWith(QStringLiteral("七言律诗 · ")));
    QCOMPARE(marks->lines().size(), std::size_t(8));
    for (const verse::Line &line : marks->lines())
        QCOMPARE(line.marks.size(), std::size_t(7));
    // Each line's last character and the marks under them, as drawn.
    QString ends;
    for (const verse::Line &line : marks->lines())
        ends += QString::fromStdString(line.marks.back().character);
    QCOMPARE(ends, QStringLiteral("哀回下来客台鬓杯"));
    for (int line : {2, 4, 6, 8})
        QVERIFY(marks->lines()[static_cast<std::size_t>(line - 1)].rhymePosition);
}

// The marks say in words what the colours show: to a tooltip and to a screen reader.
void CheckPaneTest::marksAreReadableWithoutTheColours()
{
    pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
    check(dengGao);
    QCOMPARE(marks->describe(1, 2), QStringLiteral("急: oblique (仄), fits the place's 仄"));
    const QPoint at = marks->cellRect(1, 2).center();
    QHelpEvent hover(QEvent::ToolTip, at, marks->mapToGlobal(at));
    QCoreApplication::sendEvent(marks, &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), marks->describe(1, 2));
    QToolTip::hideText();
    QVERIFY(marks->accessibleDescription().startsWith(QStringLiteral("Line 1: 风: level (平)")));
    QVERIFY(marks->accessibleDescription().contains(marks->describe(8, 7)));
}

void CheckPaneTest::seededFaultIsListedAtItsLine_data()
{
    QTest::addColumn<QString>("poem");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("kind");  // empty: whichever the checker names it (tone, 失对, 失粘)
    // 山 of 十五删 swapped for 深 of 十二侵.
    QTest::newRow("rhyme out of the group")
        << QStringLiteral("秦时明月汉时关，万里长征人未还。\n但使龙城飞将在，不教胡马度阴深。") << 4 << 7 << "rhyme";
    // 里 (仄) at the 2nd place swapped for 年 (平).
    QTest::newRow("a 平 at a 仄 place")
        << QStringLiteral("秦时明月汉时关，万年长征人未还。\n但使龙城飞将在，不教胡马度阴山。") << 2 << 2 << "";
    // 城 (平) at the 4th place swapped for 马 (仄).
    QTest::newRow("a 仄 at a 平 place")
        << QStringLiteral("秦时明月汉时关，万里长征人未还。\n但使龙马飞将在，不教胡马度阴山。") << 3 << 4 << "";
    QTest::newRow("repeated rhyme")
        << QStringLiteral("秦时明月汉时关，万里长征人未还。\n但使龙城飞将在，不教胡马度阴关。") << 4 << 7 << "repeated-rhyme";
}

void CheckPaneTest::seededFaultIsListedAtItsLine()
{
    QFETCH(QString, poem);
    QFETCH(int, line);
    QFETCH(int, position);
    QFETCH(QString, kind);
    check(poem);
    const QString where = QStringLiteral("Line %1, character %2: ").arg(line).arg(position);
    QListWidgetItem *item = nullptr;
    for (int row = 0; row < findings->count() && !item; ++row)
        if (findings->item(row)->text().startsWith(where) && (kind.isEmpty() || findings->item(row)->toolTip() == kind))
            item = findings->item(row);
    QVERIFY2(item, qPrintable(findingTexts().join(u'\n')));
    const verse::Mark &mark = marks->lines()[static_cast<std::size_t>(line - 1)].marks[static_cast<std::size_t>(position - 1)];
    QVERIFY(mark.wrong);
    QVERIFY(marks->describe(line, position).contains(QStringLiteral("wrong here")));
    // The wrong character is underlined in the text as well.
    bool underlined = false;
    for (const QTextEdit::ExtraSelection &selection : editor->extraSelections())
        underlined = underlined || selection.cursor.selectedText() == QString::fromStdString(mark.character);
    QVERIFY(underlined);
}

void CheckPaneTest::doubleClickingASuggestionReplacesTheWord()
{
    pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
    const QString seeded = QStringLiteral("秦时明月汉时关，万里长征人未还。\n但使龙城飞将在，不教胡马度阴深。");
    check(seeded);
    int row = 0;
    while (row < findings->count() && !findings->item(row)->text().startsWith(QStringLiteral("Line 4, character 7: ")))
        ++row;
    QVERIFY2(row < findings->count(), qPrintable(findingTexts().join(u'\n')));
    findings->setCurrentRow(row);
    QVERIFY(suggestions->count() > 0);
    QListWidgetItem *first = suggestions->item(0);
    const QString word = first->text();
    QSignalSpy checked(pane.get(), &CheckPane::checked);
    const QPoint at = suggestions->visualItemRect(first).center();
    QTest::mouseClick(suggestions->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(suggestions->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(checked.count() > 0 || checked.wait(2000));
    // The word at the fault, the last characters of line 4, is the suggestion now.
    QString expected = seeded;
    expected.replace(seeded.lastIndexOf(u'。') - word.size(), word.size(), word);
    QCOMPARE(editor->toPlainText(), expected);
    for (const QString &text : findingTexts())
        QVERIFY2(!text.startsWith(QStringLiteral("Line 4, character 7: ")), qPrintable(text));
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), seeded);
}

void CheckPaneTest::clickingACharacterChoosesItsFault()
{
    pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
    check(QStringLiteral("秦时明月汉时关，万里长征人未还。\n但使龙城飞将在，不教胡马度阴深。"));
    QTest::mouseClick(marks, Qt::LeftButton, {}, marks->cellRect(4, 7).center());
    QVERIFY(findings->currentItem());
    QVERIFY2(findings->currentItem()->text().startsWith(QStringLiteral("Line 4, character 7: ")),
             qPrintable(findings->currentItem()->text()));
    QVERIFY(suggestions->count() > 0);
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("深"));
    QVERIFY(editor->hasFocus());
    // A character without a finding chooses none, and is chosen in the text all the same.
    QTest::mouseClick(marks, Qt::LeftButton, {}, marks->cellRect(1, 1).center());
    QVERIFY(!findings->currentItem() || findings->currentRow() < 0);
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("秦"));
}

void CheckPaneTest::pastesStayBounded_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<int>("kept");
    QTest::newRow("empty") << QString() << "Type or paste a poem on the left." << 0;
    QTest::newRow("no Han") << QStringLiteral("la la la\nyeah") << "There are no Han characters to check." << 13;
    QTest::newRow("a line of 5,000 characters") << QString(5000, QChar(u'风')) << QString() << 5000;
    QString page;
    while (page.size() < 5'000'000)
        page += dengGao + u'\n';
    QTest::newRow("10 MB") << page << QString() << int(PoemEditor::MaxCharacters);
}

void CheckPaneTest::pastesStayBounded()
{
    QFETCH(QString, pasted);
    QFETCH(QString, summary);
    QFETCH(int, kept);
    pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
    editor->setFocus();
    QSignalSpy said(pane.get(), &CheckPane::message);
    QElapsedTimer clock;
    clock.start();
    QGuiApplication::clipboard()->setText(pasted);
    editor->paste();
    pane->check();
    QCoreApplication::processEvents();
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(editor->toPlainText().size(), kept);
    QCOMPARE(said.count(), kept < pasted.size() ? 1 : 0);
    if (!summary.isEmpty())
        QCOMPARE(pane->findChild<QLabel *>("checkSummary")->text(), summary);
    // A keystroke after it is checked in a moment, however long the text.
    clock.restart();
    QSignalSpy checked(pane.get(), &CheckPane::checked);
    typeText(editor, QStringLiteral("月"));
    QVERIFY(checked.count() > 0 || checked.wait(2000));
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
}

void CheckPaneTest::wordAtFaultSkipsNotes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("characters");
    QTest::addColumn<QString>("word");
    QTest::newRow("last character") << QStringLiteral("唯见长江天际流。") << 7 << 1 << QStringLiteral("流");
    QTest::newRow("a word of the lexicon holding the place") << QStringLiteral("唯见长江天际流") << 4 << 2
                                                             << QStringLiteral("长江");
    QTest::newRow("a note with the same character") << QStringLiteral("唯见（流）长江天际流") << 7 << 1
                                                    << QStringLiteral("流");
    QTest::newRow("longer than the line") << QStringLiteral("流") << 1 << 2 << QString();
}

void CheckPaneTest::wordAtFaultSkipsNotes()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, characters);
    QFETCH(QString, word);
    const std::string checked = text.toStdString();
    verse::Line line;
    for (const char *character : {"唯", "见", "长", "江", "天", "际", "流"})
        if (checked.find(character) != std::string::npos)
            line.marks.push_back({character});
    const std::optional<TextSpan> span = wordAt(checked, line, position, static_cast<std::size_t>(characters), *lexicon);
    QCOMPARE(span ? QString::fromStdString(checked.substr(span->begin, span->end - span->begin)) : QString(), word);
    if (span)  // the one after the note, not the one in it
        QCOMPARE(span->end, text.endsWith(word) ? checked.size() : span->end);
}

void CheckPaneTest::theWindowKeepsThePanesTextFormAndScheme()
{
    pane.reset();
    {
        YunshuWindow window(QStringLiteral(FIXTURE_LEXICON), settings.get());
        QSignalSpy loaded(&window, &YunshuWindow::lexiconReady);
        QVERIFY(loaded.wait(5000));
        auto *tabs = window.findChild<QTabWidget *>("tabs");
        auto *kept = window.findChild<CheckPane *>("checkPane");
        QVERIFY(tabs && kept);
        tabs->setCurrentWidget(kept);
        kept->setText(chuSai);
        window.findChild<QComboBox *>("checkForm")->setCurrentIndex(
            window.findChild<QComboBox *>("checkForm")->findData(QStringLiteral("七绝")));
        auto *scheme = window.findChild<QComboBox *>("checkScheme");
        scheme->setCurrentIndex(scheme->findData(static_cast<int>(rhymes::Scheme::Cilin)));
        window.close();
    }
    YunshuWindow again(QStringLiteral(FIXTURE_LEXICON), settings.get());
    auto *tabs = again.findChild<QTabWidget *>("tabs");
    QCOMPARE(tabs->currentWidget(), again.findChild<CheckPane *>("checkPane"));
    QCOMPARE(again.findChild<PoemEditor *>("poemText")->toPlainText(), chuSai);
    QCOMPARE(again.findChild<QComboBox *>("checkForm")->currentData().toString(), QStringLiteral("七绝"));
    QCOMPARE(again.findChild<QComboBox *>("checkScheme")->currentData().toInt(), static_cast<int>(rhymes::Scheme::Cilin));
    // The rhyme book's keys bring its tab back.
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.findChild<PoemEditor *>("poemText")->setFocus();
    QTest::keyClick(&again, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 0);
}

void CheckPaneTest::everyControlHasANameAndATooltip()
{
    for (const char *name : {"checkForm", "checkScheme", "poemText", "poemMarks", "checkFindings", "checkSuggestions"}) {
        auto *widget = pane->findChild<QWidget *>(name);
        QVERIFY2(widget, name);
        QVERIFY2(!widget->accessibleName().isEmpty(), name);
        // The marks' tooltip is each character's own.
        QVERIFY2(!widget->toolTip().isEmpty() || qobject_cast<PoemMarks *>(widget), name);
    }
}

QTEST_MAIN(CheckPaneTest)
#include "checkpane_test.moc"
