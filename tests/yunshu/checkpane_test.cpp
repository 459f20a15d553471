// The 格律检查 pane on the shipped lexicon and rhyme books: typing a poem shows its marks and
// form, a seeded fault is listed at its line, a suggestion goes into the text in place of the
// word and comes out with Ctrl+Z, and empty or huge pastes stay quick. With the window on the
// fixture lexicon: the tab, and the text, form and scheme kept over a close.

#include "checkpane.h"
#include "findingwords.h"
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
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <variant>

namespace {

const QString dengGao = QStringLiteral("风急天高猿啸哀，渚清沙白鸟飞回。\n无边落木萧萧下，不尽长江滚滚来。\n"
                                       "万里悲秋常作客，百年多病独登台。\n艰难苦恨繁霜鬓，潦倒新停浊酒杯。");
// 王昌龄《出塞》, a 平起首句入韵 七绝 without a fault, rhyming in 十五删 (关 还 山).
const QString chuSai = QStringLiteral("秦时明月汉时关，万里长征人未还。\n但使龙城飞将在，不教胡马度阴山。");

}  // namespace

// Each test works on a fresh CheckPane built in init over one lexicon and one set of rhyme books,
// which initTestCase loads once. Tests reach the pane's widgets through the child pointers that
// init finds by object name. Most tests wait for the pane's checked signal before they read
// report() or the widgets.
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
    void findingsAreInTheWindowsLanguage_data();
    void findingsAreInTheWindowsLanguage();
    void aRhymeGroupTheLinesLeaveOpenIsTheCheckers();
    void doubleClickingASuggestionReplacesTheWord();
    void clickingACharacterChoosesItsFault();
    void pastesStayBounded_data();
    void pastesStayBounded();
    void wordAtFaultSkipsNotes_data();
    void wordAtFaultSkipsNotes();
    void theWindowKeepsThePanesTextFormAndScheme();
    void everyControlHasANameAndATooltip();

private:
    // Sets the pane's text and returns once a check has run, whether checked was emitted at once
    // or comes later. A failed QVERIFY inside it returns only from this helper, and the test goes
    // on.
    void check(const QString &text);
    QStringList findingTexts() const;
    // The list's row of the first fault at a place (of a kind, when one is named); -1: none.
    int faultRow(int line, int position, const QString &kind = {}) const;

    // Holds settings.ini for every test. It is removed together with the test object.
    QTemporaryDir folder;
    // Rebuilt in init over a deleted file, so no test sees what an earlier one saved.
    std::unique_ptr<QSettings> settings;
    // Loaded once and lent by raw pointer to every pane, so it must outlive each pane.
    std::unique_ptr<rhymes::Lexicon> lexicon;
    std::unique_ptr<rhymes::RhymeBooks> books;
    std::unique_ptr<CheckPane> pane;
    // These point at children of pane and are owned by it. They dangle once pane is reset and are
    // set again in init.
    PoemEditor *editor = nullptr;
    PoemMarks *marks = nullptr;
    QListWidget *findings = nullptr;
    QListWidget *suggestions = nullptr;
};

// Runs once before any test. The English locale is installed here because the english column and
// the "Line N" prefixes depend on it.
void CheckPaneTest::initTestCase()
{
    QVERIFY(folder.isValid());
    QVERIFY(installTranslations(*qApp, QLocale(QLocale::English, QLocale::UnitedStates)));
    // load returns a std::variant. It is checked with holds_alternative first, because std::get on
    // the wrong alternative would throw bad_variant_access.
    auto loaded = rhymes::Lexicon::load(SHIPPED_LEXICON);
    QVERIFY2(std::holds_alternative<rhymes::Lexicon>(loaded), SHIPPED_LEXICON);
    lexicon = std::make_unique<rhymes::Lexicon>(std::move(std::get<rhymes::Lexicon>(loaded)));
    auto loadedBooks = rhymes::loadRhymeBooks(SHIPPED_LEXICON);
    QVERIFY(std::holds_alternative<rhymes::RhymeBooks>(loadedBooks));
    books = std::make_unique<rhymes::RhymeBooks>(std::move(std::get<rhymes::RhymeBooks>(loadedBooks)));
}

// Runs before each test function. If a QVERIFY here fails, QtTest skips that test function instead
// of running it with null widget pointers.
void CheckPaneTest::init()
{
    QFile::remove(folder.filePath("settings.ini"));
    settings = std::make_unique<QSettings>(folder.filePath("settings.ini"), QSettings::IniFormat);
    // The pane keeps only a raw pointer to settings, which is why cleanup resets it first.
    pane = std::make_unique<CheckPane>(settings.get());
    pane->resize(760, 520);
    // Sources must be set before any text is checked. The third source is given empty.
    pane->setSources(lexicon.get(), books.get(), {});
    editor = pane->findChild<PoemEditor *>("poemText");
    marks = pane->findChild<PoemMarks *>("poemMarks");
    findings = pane->findChild<QListWidget *>("checkFindings");
    suggestions = pane->findChild<QListWidget *>("checkSuggestions");
    QVERIFY(editor && marks && findings && suggestions);
}

void CheckPaneTest::cleanup()
{
    // The pane goes before the settings it points at. Resetting them in the other order would
    // leave the pane holding a dangling QSettings pointer while it is destroyed.
    pane.reset();
    settings.reset();
}

void CheckPaneTest::check(const QString &text)
{
    // The spy is made before setText, so a checked signal emitted inside setText is counted.
    // Otherwise it waits up to 2 s for one that arrives later.
    QSignalSpy checked(pane.get(), &CheckPane::checked);
    pane->setText(text);
    QVERIFY(checked.count() > 0 || checked.wait(2000));
}

// Joins every row of the findings list. The tests use it only as the failure text, so a failing
// check shows what the pane listed.
QStringList CheckPaneTest::findingTexts() const
{
    QStringList texts;
    for (int row = 0; row < findings->count(); ++row)
        texts << findings->item(row)->text();
    return texts;
}

int CheckPaneTest::faultRow(int line, int position, const QString &kind) const
{
    const std::vector<verse::Finding> &faults = pane->report().faults;
    for (std::size_t i = 0; i < faults.size(); ++i)
        if (faults[i].line == line && faults[i].position == position
            && (kind.isEmpty() || QUtf8StringView(verse::kindName(faults[i].kind)).toString() == kind))
            return static_cast<int>(i);
    return -1;
}

void CheckPaneTest::typingAPoemShowsItsMarksAndForm()
{
    pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
    QSignalSpy checked(pane.get(), &CheckPane::checked);
    editor->setFocus();
    // typeText sends the poem as keystrokes, so the check runs through the editor's own change
    // handling and not through setText.
    typeText(editor, dengGao);
    // The condition is polled until it holds or QTRY's timeout runs out, because checks after
    // typing can arrive after the last keystroke.
    QTRY_VERIFY(checked.count() > 0 && pane->report().lines.size() == 8);
    QCOMPARE(editor->toPlainText(), dengGao);
    QCOMPARE(pane->report().form, std::string("七言律诗"));
    QVERIFY2(pane->report().faults.empty(), qPrintable(findingTexts().join(u'\n')));
    QVERIFY(pane->findChild<QLabel *>("checkSummary")->text().startsWith(QStringLiteral("七言律诗 · ")));
    // The marks mirror the report: 8 lines, each with 7 marks, and the punctuation gives no mark.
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
    // A synthesised ToolTip help event at the centre of the cell stands in for a hover. QTRY waits
    // because the tooltip can appear after sendEvent returns.
    QHelpEvent hover(QEvent::ToolTip, at, marks->mapToGlobal(at));
    QCoreApplication::sendEvent(marks, &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), marks->describe(1, 2));
    // Hidden so that a later test does not find this tooltip still showing.
    QToolTip::hideText();
    QVERIFY(marks->accessibleDescription().startsWith(QStringLiteral("Line 1: 风: level (平)")));
    QVERIFY(marks->accessibleDescription().contains(marks->describe(8, 7)));
}

void CheckPaneTest::seededFaultIsListedAtItsLine_data()
{
    QTest::addColumn<QString>("poem");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("position");
    // Each row seeds one fault into the four-line poem chuSai and names the line and place,
    // counted from 1, where it must be found.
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
    const int row = faultRow(line, position, kind);
    // The row must also exist in the list widget, not only in the report, since item(row) is read
    // next.
    QVERIFY2(row >= 0 && row < findings->count(), qPrintable(findingTexts().join(u'\n')));
    QVERIFY(findings->item(row)->text().startsWith(QStringLiteral("Line %1").arg(line)));
    const verse::Mark &mark = marks->lines()[static_cast<std::size_t>(line - 1)].marks[static_cast<std::size_t>(position - 1)];
    QVERIFY(mark.wrong);
    QVERIFY(marks->describe(line, position).contains(QStringLiteral("wrong here")));
    // The wrong character is underlined in the text as well.
    bool underlined = false;
    // A character counts as underlined when some extra selection's selected text equals it,
    // whatever the selection's format.
    for (const QTextEdit::ExtraSelection &selection : editor->extraSelections())
        underlined = underlined || selection.cursor.selectedText() == QString::fromStdString(mark.character);
    QVERIFY(underlined);
}

// Each kind of finding as the list shows it, written from the report's facts: in Chinese under
// the zh_CN translation and in English. The checker's message is the tooltip only where it
// names what the words leave out.
void CheckPaneTest::findingsAreInTheWindowsLanguage_data()
{
    // form is the combo's item data: "auto" or a named form. For length findings, which concern a
    // whole line or the whole poem, position is 0.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("poem");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");
    QTest::addColumn<bool>("checkersToolTip");
    const QString dengLeYouYuan = QStringLiteral("向晚意不适，驱车登古原。\n夕阳无限好，只是近黄昏。");
    QTest::newRow("tone")
        << "auto" << QStringLiteral("秦时明月汉时关，万里长征人未还。\n但使龙马飞将在，不教胡马度阴山。")
        << "tone" << 3 << 4
        << QStringLiteral("第3句第4字「马」：此处应平，「马」为仄。")
        << QStringLiteral("Line 3, character 4 (马): the place wants 平 (level), 马 is 仄 (oblique).") << false;
    QTest::newRow("lone ping")
        << "auto" << QStringLiteral("秦时明月汉时关，万里远征客未还。\n但使龙城飞将在，不教胡马度阴山。")
        << "lone-ping" << 2 << 3
        << QStringLiteral("第2句犯孤平：「远」「客」皆仄，除韵脚外只剩一个平声；可把第3字（或第5字）改为平声。")
        << QStringLiteral("Line 2 has a lone 平 (孤平): with 远 and 客 仄, only one 平 is left besides the rhyme; make character 3 (or 5) 平.") << false;
    QTest::newRow("three ping")
        << "auto" << QStringLiteral("秦时明月汉时关，万里长征人未还。\n但使龙城飞将在，不教胡马逾阴山。")
        << "three-ping" << 4 << 5
        << QStringLiteral("第4句犯三平尾：「逾阴山」三字皆平；第5字应仄。")
        << QStringLiteral("Line 4 ends on three 平 (三平尾): 逾阴山; character 5 should be 仄.") << false;
    QTest::newRow("sticking")
        << "auto" << QStringLiteral("秦时明月汉时关，万里长征人未还。\n姑苏城外寒山寺，不教胡马度阴山。")
        << "sticking" << 3 << 2
        << QStringLiteral("第3句失粘：第2字「苏」应为仄，与上句第2字「里」相同。")
        << QStringLiteral("Line 3 is 失粘 (unbound): its character 2, 苏, should be 仄 (oblique), like 里 in the line before.") << false;
    QTest::newRow("opposition")
        << "auto" << QStringLiteral("秦时明月汉时关，朝辞白帝彩云间。\n但使龙城飞将在，不教胡马度阴山。")
        << "opposition" << 2 << 2
        << QStringLiteral("第2句失对：第2字「辞」应为仄，与上句第2字「时」相反。")
        << QStringLiteral("Line 2 is 失对 (unopposed): its character 2, 辞, should be 仄 (oblique), opposite 时 in the line before.") << false;
    QTest::newRow("rhyme")
        << "auto" << QStringLiteral("秦时明月汉时关，万里长征人未还。\n但使龙城飞将在，不教胡马度阴深。")
        << "rhyme" << 4 << 7
        << QStringLiteral("第4句「深」出韵：属下平十二侵、去声二十七沁，不在本诗所押的上平十五删。")
        << QStringLiteral("Line 4, 深 is out of rhyme (出韵): it is in 下平十二侵、去声二十七沁, not in the poem's 上平十五删.") << false;
    QTest::newRow("repeated rhyme")
        << "auto" << QStringLiteral("秦时明月汉时关，万里长征人未还。\n但使龙城飞将在，不教胡马度阴关。")
        << "repeated-rhyme" << 4 << 7
        << QStringLiteral("第4句「关」重韵：第1句已用「关」押韵。")
        << QStringLiteral("Line 4, 关 repeats a rhyme (重韵): line 1 rhymes on 关 already.") << false;
    QTest::newRow("unknown character")
        << "auto" << QStringLiteral("秦时明月汉时关，万里长征人未还。\n但使龙城飞将䲜，不教胡马度阴山。")
        << "unknown-character" << 3 << 7
        << QStringLiteral("第3句第7字「䲜」：查不到读音，未检查平仄。")
        << QStringLiteral("Line 3, character 7 (䲜): no reading of 䲜 is known, so its 平仄 is not checked.") << false;
    QTest::newRow("length of a line")
        << "七绝" << QStringLiteral("秦时明月汉时关，万里长征人未还。\n但使龙城飞将，不教胡马度阴山。")
        << "length" << 3 << 0
        << QStringLiteral("第3句有6字，不是7字，未检查。")
        << QStringLiteral("Line 3 has 6 characters, not 7, and is not checked.") << false;
    QTest::newRow("count of lines")
        << "七绝" << QStringLiteral("秦时明月汉时关，万里长征人未还。")
        << "length" << 2 << 0
        << QStringLiteral("此诗2句，七言绝句应有4句。")
        << QStringLiteral("The poem has 2 lines; a 七言绝句 has 4 lines.") << false;
    QTest::newRow("rescue by the next line")
        << "auto" << dengLeYouYuan
        << "rescue" << 1 << 3
        << QStringLiteral("第1句第3字「意」拗（应平而仄），对句第3字「登」用平相救（对句相救），可。")
        << QStringLiteral("Line 1, character 3 (意) is 拗, 仄 where 平 belongs; 登, 平 at character 3 of the next line, rescues it (对句相救), which is allowed.") << false;
    QTest::newRow("special form")
        << "auto" << QStringLiteral("凉风起天末，君子意如何。\n鸿雁几时到，江湖秋水多。")
        << "rescue" << 1 << 4
        << QStringLiteral("第1句第3、4字「起天」作仄平而非平仄，是特拗（平平仄平仄），可。")
        << QStringLiteral("Line 1, characters 3 and 4 (起天): 仄平 in place of 平仄, the special form 特拗 (平平仄平仄), which is allowed.") << false;
    QTest::newRow("rescue in the line")
        << "auto" << QStringLiteral("秦时明月汉时关，万里远征人未还。\n但使龙城飞将在，不教胡马度阴山。")
        << "rescue" << 2 << 5
        << QStringLiteral("第2句本句自救：第3字「远」仄，第5字「人」平，免于孤平（仄仄仄平平仄平），可。")
        << QStringLiteral("Line 2 rescues itself (本句自救): 远 at character 3 is 仄, and 人, 平 at character 5, keeps it from 孤平 (仄仄仄平平仄平), which is allowed.") << false;
    // The only row whose tooltip is the checker's message. For every other row the tooltip must be
    // empty.
    QTest::newRow("heteronym")
        << "auto" << chuSai
        << "heteronym" << 3 << 6
        << QStringLiteral("第3句第6字「将」平仄两读，此处读仄。")
        << QStringLiteral("Line 3, character 6 (将) is read both ways; here it is 仄 (oblique).") << true;
    QTest::newRow("heteronym at the rhyme")
        << "auto" << QStringLiteral("秦时明月汉时关，万里长征人未还。\n但使龙城飞将在，不教胡马度阴深。")
        << "heteronym" << 4 << 7
        << QStringLiteral("第4句第7字「深」平仄两读（下平十二侵、去声二十七沁），此处读平。")
        << QStringLiteral("Line 4, character 7 (深) is read both ways (下平十二侵、去声二十七沁); here it is 平 (level).") << false;
    QTest::newRow("neighbour rhyme")
        << "auto" << QStringLiteral("秦时明月汉时寒，万里长征人未还。\n但使龙城飞将在，不教胡马度阴山。")
        << "neighbour-rhyme" << 1 << 7
        << QStringLiteral("第1句「寒」首句用邻韵（孤雁出群），可。「寒」属上平十四寒，本诗押上平十五删。")
        << QStringLiteral("Line 1, 寒 rhymes in a neighbouring group (孤雁出群), as a first line may. 寒 is in 上平十四寒, the poem rhymes in 上平十五删.") << false;
    QTest::newRow("three ze")
        << "auto" << dengLeYouYuan
        << "three-ze" << 1 << 3
        << QStringLiteral("第1句「意不适」三仄尾（「不」读仄），常见，可。")
        << QStringLiteral("Line 1 ends on three 仄 (三仄尾): 意不适 (with 不 read as 仄), which is common and allowed.") << false;
}

void CheckPaneTest::findingsAreInTheWindowsLanguage()
{
    QFETCH(QString, form);
    QFETCH(QString, poem);
    QFETCH(QString, kind);
    QFETCH(int, line);
    QFETCH(int, position);
    QFETCH(QString, chinese);
    QFETCH(QString, english);
    QFETCH(bool, checkersToolTip);
    auto *forms = pane->findChild<QComboBox *>("checkForm");
    // The form is chosen by its data, not its visible text, so the row does not depend on the
    // interface language.
    forms->setCurrentIndex(forms->findData(form));
    check(poem);
    const verse::Report &report = pane->report();
    int row = -1;
    // One index runs over faults and then notes, matching the list's order, so row is a list row.
    // For example, with 2 faults the first note is row 2. The loop stops at the first match.
    for (std::size_t i = 0; i < report.faults.size() + report.notes.size() && row < 0; ++i) {
        const verse::Finding &finding = i < report.faults.size() ? report.faults[i] : report.notes[i - report.faults.size()];
        if (QUtf8StringView(verse::kindName(finding.kind)).toString() == kind && finding.line == line
            && finding.position == position)
            row = static_cast<int>(i);
    }
    QVERIFY2(row >= 0, qPrintable(findingTexts().join(u'\n')));
    // Maps the row back to its finding by the same split: rows below the fault count are faults,
    // and the rest are notes.
    const verse::Finding &finding = row < static_cast<int>(report.faults.size())
        ? report.faults[static_cast<std::size_t>(row)]
        : report.notes[static_cast<std::size_t>(row) - report.faults.size()];
    // The English text and tooltip are read before the translator goes in.
    const QString shownInEnglish = findings->item(row)->text();
    const QString toolTip = findings->item(row)->toolTip();
    // Notes are grey on the screen, and say so to a screen reader.
    QCOMPARE(findings->item(row)->data(Qt::AccessibleDescriptionRole).toString(),
             isFault(finding.kind) ? QString() : QStringLiteral("A note: nothing to mend."));
    // The Chinese text is read between installing and removing the zh_CN translator. The
    // comparisons come only after it is removed, so a failed QCOMPARE, which returns at once,
    // cannot leave Chinese installed for later tests.
    QTranslator *translator = windowTranslator(QLocale(QLocale::Chinese, QLocale::China), pane.get());
    QVERIFY(translator && QCoreApplication::installTranslator(translator));
    pane->retranslate();
    const QString shownInChinese = findings->item(row)->text();
    QCoreApplication::removeTranslator(translator);
    // Retranslates again, so the pane is back in English for the remaining rows.
    pane->retranslate();
    QCOMPARE(shownInChinese, chinese);
    QCOMPARE(shownInEnglish, english);
    QCOMPARE(toolTip, checkersToolTip ? QString::fromStdString(finding.message) : QString());
}

// The lines in rhyme name the poem's group only when they share one: where they share two, the
// words leave it out and the checker's message, which knows it, is the tooltip.
void CheckPaneTest::aRhymeGroupTheLinesLeaveOpenIsTheCheckers()
{
    // The report is built by hand, with no lexicon, so only FindingWords' wording is under test.
    verse::Report report;
    report.form = "七言绝句";
    report.lines.resize(4);
    // A single mark, given only its character. The rhyme-position lines carry the facts the
    // wording reads: rhymePosition, rhymeOk and groups.
    report.lines[1].marks = {{"还"}};
    report.lines[1].rhymePosition = true;
    // Two groups on the one good rhyme line leave the poem's group undecided between them.
    report.lines[1].groups = {"上平十五删", "下平一先"};
    report.lines[3].marks = {{"深"}};
    report.lines[3].rhymePosition = true;
    report.lines[3].rhymeOk = false;
    report.lines[3].groups = {"下平十二侵"};
    const std::string message = "出韵: 深 is in 下平十二侵, not in the poem's rhyme 上平十五删";
    report.faults.push_back({verse::Kind::Rhyme, 4, 1, message, {}});
    const std::vector<FindingWords::Words> words = FindingWords(report).faults();
    QCOMPARE(words.size(), std::size_t(1));
    // With the poem's group undecided, the text names only 深's own group and leaves out "not in
    // the poem's …".
    QCOMPARE(words[0].text, QStringLiteral("Line 4, 深 is out of rhyme (出韵): it is in 下平十二侵."));
    QCOMPARE(words[0].toolTip, QString::fromStdString(message));
    // With one group between them, the words name it and need no tooltip.
    report.lines[1].groups = {"上平十五删"};
    QCOMPARE(FindingWords(report).faults()[0].toolTip, QString());
}

void CheckPaneTest::doubleClickingASuggestionReplacesTheWord()
{
    pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
    const QString seeded = QStringLiteral("秦时明月汉时关，万里长征人未还。\n但使龙城飞将在，不教胡马度阴深。");
    check(seeded);
    const int row = faultRow(4, 7);
    QVERIFY2(row >= 0, qPrintable(findingTexts().join(u'\n')));
    // Choosing the fault's row is what fills the suggestions list, so it must come before the
    // count is read.
    findings->setCurrentRow(row);
    QVERIFY(suggestions->count() > 0);
    QListWidgetItem *first = suggestions->item(0);
    const QString word = first->text();
    // The spy is made before the clicks, so the check that follows the replacement is counted.
    QSignalSpy checked(pane.get(), &CheckPane::checked);
    const QPoint at = suggestions->visualItemRect(first).center();
    QTest::mouseClick(suggestions->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(suggestions->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(checked.count() > 0 || checked.wait(2000));
    // The word at the fault, the last characters of line 4, is the suggestion now.
    QString expected = seeded;
    expected.replace(seeded.lastIndexOf(u'。') - word.size(), word.size(), word);
    QCOMPARE(editor->toPlainText(), expected);
    QVERIFY2(faultRow(4, 7) < 0, qPrintable(findingTexts().join(u'\n')));
    editor->setFocus();
    // A single Ctrl+Z restores the whole seeded text, so the replacement must be one undo step in
    // the editor.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), seeded);
}

void CheckPaneTest::clickingACharacterChoosesItsFault()
{
    pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
    check(QStringLiteral("秦时明月汉时关，万里长征人未还。\n但使龙城飞将在，不教胡马度阴深。"));
    // Clicking cell (4, 7) does four things: it makes that fault the current row, fills the
    // suggestions, selects 深 in the editor and moves the focus there.
    QTest::mouseClick(marks, Qt::LeftButton, {}, marks->cellRect(4, 7).center());
    QVERIFY(findings->currentItem());
    QCOMPARE(findings->currentRow(), faultRow(4, 7));
    QVERIFY(suggestions->count() > 0);
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("深"));
    QVERIFY(editor->hasFocus());
    // A character without a finding chooses none, and is chosen in the text all the same.
    QTest::mouseClick(marks, Qt::LeftButton, {}, marks->cellRect(1, 1).center());
    // Either no current item or a row of -1 counts as none chosen.
    QVERIFY(!findings->currentItem() || findings->currentRow() < 0);
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("秦"));
}

void CheckPaneTest::pastesStayBounded_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("summary");
    // kept is the length the editor must hold after the paste. The message signal is expected only
    // when kept is less than the pasted length. An empty summary is not compared.
    QTest::addColumn<int>("kept");
    QTest::newRow("empty") << QString() << "Type or paste a poem on the left." << 0;
    // "la la la" is 8 characters, plus the newline and "yeah", making 13. All of it is kept.
    QTest::newRow("no Han") << QStringLiteral("la la la\nyeah") << "There are no Han characters to check." << 13;
    QTest::newRow("a line of 5,000 characters") << QString(5000, QChar(u'风')) << QString() << 5000;
    QString page;
    // Appends the poem and a newline until there are at least five million QChars, about 10 MB in
    // UTF-16. Only PoemEditor::MaxCharacters of it may be kept.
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
    // The text goes through the clipboard and paste(), the same path as a user's paste, so the
    // editor's limit on length applies.
    QGuiApplication::clipboard()->setText(pasted);
    editor->paste();
    // An explicit check with processEvents lets the elapsed time cover both the paste and the
    // check.
    pane->check();
    QCoreApplication::processEvents();
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(editor->toPlainText().size(), kept);
    // Exactly one message when the paste was cut. For example, empty gives 0 < 0, which is false,
    // so no message is expected.
    QCOMPARE(said.count(), kept < pasted.size() ? 1 : 0);
    if (!summary.isEmpty())
        QCOMPARE(pane->findChild<QLabel *>("checkSummary")->text(), summary);
    // A keystroke after it is checked in a moment, however long the text.
    clock.restart();
    QSignalSpy checked(pane.get(), &CheckPane::checked);
    // One more typed character after a long paste must still be checked within 2 s.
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
    // position counts from 1 among the marks, and characters is how many the word must span. Here
    // it is 流, the 7th mark.
    QTest::newRow("last character") << QStringLiteral("唯见长江天际流。") << 7 << 1 << QStringLiteral("流");
    // With 2 characters at place 4, the lexicon word 长江 covering places 3–4 is chosen.
    QTest::newRow("a word of the lexicon holding the place") << QStringLiteral("唯见长江天际流") << 4 << 2
                                                             << QStringLiteral("长江");
    QTest::newRow("a note with the same character") << QStringLiteral("唯见（流）长江天际流") << 7 << 1
                                                    << QStringLiteral("流");
    // A one-character line cannot hold a word of 2 characters, so no span is expected.
    QTest::newRow("longer than the line") << QStringLiteral("流") << 1 << 2 << QString();
}

void CheckPaneTest::wordAtFaultSkipsNotes()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, characters);
    QFETCH(QString, word);
    // wordAt works on the UTF-8 bytes, so the span's begin and end are byte offsets into checked
    // and not QString indexes.
    const std::string checked = text.toStdString();
    verse::Line line;
    // Each of the seven characters found in the text becomes one mark, in this fixed order. A
    // character inside the parenthesised note gives no extra mark, so (流) and the final 流 share
    // the 7th place.
    for (const char *character : {"唯", "见", "长", "江", "天", "际", "流"})
        if (checked.find(character) != std::string::npos)
            line.marks.push_back({character});
    const std::optional<TextSpan> span = wordAt(checked, line, position, static_cast<std::size_t>(characters), *lexicon);
    QCOMPARE(span ? QString::fromStdString(checked.substr(span->begin, span->end - span->begin)) : QString(), word);
    // When the text ends with the word, the span must end at the last byte. That shows the final 流
    // was chosen over the 流 inside （流）.
    if (span)  // the one after the note, not the one in it
        QCOMPARE(span->end, text.endsWith(word) ? checked.size() : span->end);
}

void CheckPaneTest::theWindowKeepsThePanesTextFormAndScheme()
{
    // The test's own pane is destroyed, so only the window's panes use the shared settings from
    // here on.
    pane.reset();
    {
        YunshuWindow window(QStringLiteral(FIXTURE_LEXICON), settings.get());
        // The window loads FIXTURE_LEXICON and signals lexiconReady. The state below is set only
        // after that signal, within 5 s.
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
        // Closing the window, and destroying it at the end of the block, both happen before the
        // second window reads the same settings object.
        window.close();
    }
    // No wait for lexiconReady here: the tab, text, form and scheme must already be restored when
    // the constructor returns.
    YunshuWindow again(QStringLiteral(FIXTURE_LEXICON), settings.get());
    auto *tabs = again.findChild<QTabWidget *>("tabs");
    QCOMPARE(tabs->currentWidget(), again.findChild<CheckPane *>("checkPane"));
    QCOMPARE(again.findChild<PoemEditor *>("poemText")->toPlainText(), chuSai);
    QCOMPARE(again.findChild<QComboBox *>("checkForm")->currentData().toString(), QStringLiteral("七绝"));
    QCOMPARE(again.findChild<QComboBox *>("checkScheme")->currentData().toInt(), static_cast<int>(rhymes::Scheme::Cilin));
    // The rhyme book's keys bring its tab back.
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    // The focus is in the editor, so Ctrl+L is shown to work from inside the pane.
    again.findChild<PoemEditor *>("poemText")->setFocus();
    QTest::keyClick(&again, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 0);
}

void CheckPaneTest::everyControlHasANameAndATooltip()
{
    // The pane is never shown in this test. The names and tooltips are read from the widgets as
    // built.
    for (const char *name : {"checkForm", "checkScheme", "poemText", "poemMarks", "checkFindings", "checkSuggestions"}) {
        auto *widget = pane->findChild<QWidget *>(name);
        QVERIFY2(widget, name);
        QVERIFY2(!widget->accessibleName().isEmpty(), name);
        // The marks' tooltip is each character's own.
        QVERIFY2(!widget->toolTip().isEmpty() || qobject_cast<PoemMarks *>(widget), name);
    }
}

// QTEST_MAIN creates the application object and runs each private slot as a test, with init and
// cleanup around every one. The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(CheckPaneTest)
#include "checkpane_test.moc"
