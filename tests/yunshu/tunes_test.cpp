// The 词谱 in yunshu: the tune list narrows by name, pinyin and initials and orders by length or
// name, and the page shows the tune chosen. On the shipped data/ci-tunes.txt; a picture of the two
// is kept as build/tests/yunshu/yunshu-tunes.png to look at.

#include "tunelist.h"
#include "tunepage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QUrl>

class TunesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        auto read = verse::TuneBook::load(SHIPPED_TUNES);
        QVERIFY(std::holds_alternative<verse::TuneBook>(read));
        book = std::move(std::get<verse::TuneBook>(read));
    }

    void listNarrowsAndOrders_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("first");
        QTest::newRow("initials") << "rml" << 0 << QStringLiteral("如梦令　33字");
        QTest::newRow("pinyin with tones") << "rú mèng lìng" << 1 << QStringLiteral("如梦令　33字");
        QTest::newRow("another name") << "望江南" << 0 << QStringLiteral("忆江南　27字");
        QTest::newRow("shortest first") << "" << 0 << QStringLiteral("竹枝　14字");
        QTest::newRow("by name") << "" << 1 << QStringLiteral("欸乃曲　28字");  // ainaiqu
    }

    void listNarrowsAndOrders()
    {
        QFETCH(QString, typed);
        QFETCH(int, order);
        QFETCH(QString, first);
        TuneList list;
        QSignalSpy chosen(&list, &TuneList::tuneChosen);
        list.setBook(&book);
        list.findChild<QComboBox *>("tuneOrder")->setCurrentIndex(order);
        list.findChild<QLineEdit *>("tuneSearch")->setText(typed);
        auto *items = list.findChild<QListWidget *>("tuneList");
        QVERIFY(items->count() > 0);
        QCOMPARE(items->item(0)->text(), first);
        QVERIFY(!chosen.isEmpty());
        const auto *tune = chosen.last().at(0).value<const verse::Tune *>();
        QVERIFY(tune);
        QCOMPARE(QString::fromStdString(tune->name()), first.section(QChar(u'　'), 0, 0));
    }

    void pageShowsTheChosenTune()
    {
        QSplitter split(Qt::Horizontal);
        auto *list = new TuneList(&split);
        auto *page = new TunePage(&split);
        connect(list, &TuneList::tuneChosen, page, &TunePage::showTune);
        list->setBook(&book);
        list->findChild<QLineEdit *>("tuneSearch")->setText("psm");
        const QString shown = page->toPlainText();
        QVERIFY2(shown.startsWith(QStringLiteral("菩萨蛮")), qPrintable(shown.left(40)));
        QVERIFY(shown.contains(QStringLiteral("又名：重叠金")));
        QVERIFY(shown.contains(QStringLiteral("中平平仄仄换仄韵")));
        QVERIFY(shown.contains(QStringLiteral("玉阶空伫立。")));
        split.resize(900, 600);
        split.show();
        QVERIFY(QTest::qWaitForWindowExposed(&split));
        QVERIFY(split.grab().save(QStringLiteral(SCREENSHOT_FOLDER "/yunshu-tunes.png")));
    }

    // The template a writer types over: the tune's name, then one 句 a line in ○ ● ⊙, 读 as 、,
    // a rhyme (a 叠 of one too) in 。 and any other 句 in ，.
    void templateDrawsTheForm_data()
    {
        QTest::addColumn<QString>("tune");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a repeat, 如梦令") << QStringLiteral("如梦令")
                                       << QStringLiteral("如梦令\n⊙●⊙○⊙●。\n⊙●⊙○⊙●。\n⊙●●○○，\n⊙●⊙○⊙●。\n⊙●。\n⊙●。\n"
                                                         "⊙●⊙○⊙●。\n");
        QTest::newRow("a pause and a change of rhyme, 相见欢")
            << QStringLiteral("相见欢")
            << QStringLiteral("相见欢\n⊙○⊙●○○。\n●○○。\n⊙●⊙○⊙●、●○○。\n⊙⊙●。\n⊙⊙●。\n●○○。\n"
                              "⊙●⊙○⊙●、●○○。\n");
    }

    void templateDrawsTheForm()
    {
        QFETCH(QString, tune);
        QFETCH(QString, expected);
        const std::vector<const verse::Tune *> found = book.find(tune.toStdString());
        QCOMPARE(found.size(), std::size_t(1));
        QCOMPARE(tuneTemplate(*found.front(), found.front()->forms.front()), expected);
    }

    // Each form has its link, which names the tune shown and the form's number.
    void writeLinkNamesTheForm()
    {
        TunePage page;
        QSignalSpy asked(&page, &TunePage::writeRequested);
        const verse::Tune *tune = book.find("菩萨蛮").front();
        page.showTune(tune);
        QCOMPARE(page.toHtml().count(QStringLiteral("href=\"write:")), static_cast<qsizetype>(tune->forms.size()));
        emit page.anchorClicked(QUrl(QStringLiteral("write:2")));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().at(0).value<const verse::Tune *>(), tune);
        QCOMPARE(asked.first().at(1).toInt(), 2);
    }

private:
    verse::TuneBook book;
};

Q_DECLARE_METATYPE(const verse::Tune *)

QTEST_MAIN(TunesTest)
#include "tunes_test.moc"
