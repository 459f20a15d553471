#include "yunshuwindow.h"

#include "answermodel.h"
#include "answerview.h"
#include "optionsbar.h"
#include "problems.h"
#include "searchfield.h"
#include "settings.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A query takes about a millisecond; the pause only gathers keys that arrive together
// (an input method commits a whole word at once), so the answer never lags the typing.
constexpr int TypingPauseMilliseconds = 0;

}  // namespace

YunshuWindow::YunshuWindow(const QString &lexiconPath, QSettings *settings, QWidget *parent)
    : QMainWindow(parent), lexiconPath(QFileInfo(lexiconPath).absoluteFilePath()), settings(settings)
{
    buildWidgets();
    createActions();
    connectSignals();
    retranslate();
    loadLexicon();
    restore();
    searchField->setFocus();
}

void YunshuWindow::buildWidgets()
{
    auto *central = new QWidget(this);
    central->setObjectName("centralWidget");
    auto *layout = new QVBoxLayout(central);

    auto *bar = new QHBoxLayout;
    searchField = new SearchField(central);
    searchField->setObjectName("searchField");
    options = new OptionsBar(central);
    options->setObjectName("options");
    bar->addWidget(searchField, 1);
    bar->addWidget(options);
    layout->addLayout(bar);

    problem = new QLabel(central);
    problem->setObjectName("problem");
    problem->setWordWrap(true);
    problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The tooltip colours: a pair every style keeps readable, and apart from the answer's.
    problem->setForegroundRole(QPalette::ToolTipText);
    problem->setBackgroundRole(QPalette::ToolTipBase);
    problem->setAutoFillBackground(true);
    problem->setFrameShape(QFrame::StyledPanel);
    problem->setMargin(6);
    problem->hide();
    layout->addWidget(problem);

    answerModel = new AnswerModel(this);
    answerView = new AnswerView(central);
    answerView->setObjectName("answer");
    QFont larger = answerView->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.3);
    answerView->setFont(larger);
    answerView->setModel(answerModel);
    layout->addWidget(answerView, 1);

    setCentralWidget(central);
    statusBar()->setObjectName("statusBar");

    setTabOrder(searchField, options->scheme);
    setTabOrder(options->scheme, options->syllables);
    setTabOrder(options->syllables, options->tone);
    setTabOrder(options->tone, options->pattern);
    setTabOrder(options->pattern, options->length);
    setTabOrder(options->length, options->allWords);
    setTabOrder(options->allWords, options->toneMarks);
    setTabOrder(options->toneMarks, answerView);

    typingPause = new QTimer(this);
    typingPause->setSingleShot(true);
    typingPause->setInterval(TypingPauseMilliseconds);
}

void YunshuWindow::createActions()
{
    auto *toSearchField = new QAction(this);
    toSearchField->setObjectName("focusSearchAction");
    toSearchField->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::CTRL | Qt::Key_F)});
    connect(toSearchField, &QAction::triggered, this, &YunshuWindow::focusSearchField);
    addAction(toSearchField);

    QComboBox *const choices[] = {options->scheme, options->syllables, options->tone, options->length};
    for (int i = 0; i < 4; ++i) {
        auto *toChoice = new QAction(this);
        toChoice->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)));
        QComboBox *box = choices[i];
        connect(toChoice, &QAction::triggered, box, [box] { box->setFocus(Qt::ShortcutFocusReason); });
        addAction(toChoice);
    }
}

void YunshuWindow::connectSignals()
{
    connect(searchField, &SearchField::inputChanged, typingPause, qOverload<>(&QTimer::start));
    connect(searchField, &SearchField::inputConfirmed, this, &YunshuWindow::remember);
    connect(options, &OptionsBar::changed, this, &YunshuWindow::search);
    connect(typingPause, &QTimer::timeout, this, &YunshuWindow::search);
    connect(answerView, &AnswerView::copyRequested, this, &YunshuWindow::copyChosenWords);
    connect(options, &OptionsBar::toneMarksToggled, answerView, &AnswerView::setToneMarksShown);
}

YunshuWindow::~YunshuWindow()
{
    if (loader) {
        loader->wait();
        delete loader;
    }
}

void YunshuWindow::loadLexicon()
{
    // Reading the lexicon takes longer than showing the window: the window comes up at once
    // and answers as soon as the words are in.
    const std::string path = lexiconPath.toStdString();
    loader = QThread::create([this, path] {
        loaded = rhymes::Lexicon::load(path);
        loadedBooks = rhymes::loadRhymeBooks(path);
    });
    connect(loader, &QThread::finished, this, &YunshuWindow::takeLexicon);
    statusBar()->showMessage(tr("Loading the lexicon %1…").arg(lexiconPath));
    loader->start();
}

void YunshuWindow::takeLexicon()
{
    loader->deleteLater();
    loader = nullptr;
    statusBar()->clearMessage();
    if (auto *error = std::get_if<rhymes::LexiconError>(&*loaded))
        lexiconProblem = Problems::lexicon(*error);
    else
        lexicon = std::move(std::get<rhymes::Lexicon>(*loaded));
    loaded.reset();
    if (auto *error = std::get_if<rhymes::LexiconError>(&*loadedBooks))
        booksProblem = Problems::rhymeBooks(*error);
    else
        books = std::move(std::get<rhymes::RhymeBooks>(*loadedBooks));
    loadedBooks.reset();
    emit lexiconReady();
    search();
}

void YunshuWindow::restore()
{
    const RememberedState state = readRemembered(*settings);
    if (state.geometry.isEmpty() || !restoreGeometry(state.geometry))
        resize(820, 600);
    options->setQuery(state.options);
    options->toneMarks->setChecked(state.toneMarks);
    history = History(state.history);
    searchField->setHistory(history.inputs());
}

void YunshuWindow::retranslate()
{
    setWindowTitle(tr("Yunshu rhyme book"));
    searchField->setToolTip(tr("Type Han characters (光明) or pinyin (guang1 ming2); the answer follows as you "
                               "type. The drop-down holds your last inputs. (Ctrl+L)"));
    searchField->setAccessibleName(tr("Search"));
    searchField->lineEdit()->setPlaceholderText(tr("Characters or pinyin, e.g. 光明 or guang1 ming2"));
    answerView->setToolTip(tr("Words that rhyme with the input, by reading and by length, most frequent first. "
                              "Hover for the pinyin; double-click, Enter or Ctrl+C copies the chosen words."));
    answerView->setAccessibleName(tr("Rhyming words"));
    problem->setAccessibleName(tr("Problem"));
    problem->setToolTip(tr("Why there is no answer"));
    options->retranslate();
}

void YunshuWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMainWindow::changeEvent(event);
}

void YunshuWindow::setInput(const QString &input)
{
    searchField->setEditText(input);
}

void YunshuWindow::search()
{
    typingPause->stop();
    if (loader)
        return;  // the lexicon's arrival searches again
    const QString input = searchField->input().trimmed();
    if (input.isEmpty() || !lexicon) {
        answerModel->clear();
        showProblem(lexiconProblem);
        statusBar()->clearMessage();
        emit answerShown();
        return;
    }
    const rhymes::Query query = options->query();
    QString trouble;
    if (!options->patternValid())
        trouble = Problems::pattern(options->pattern->text());
    else if (rhymes::isClassical(query.scheme) && !booksProblem.isEmpty())
        trouble = booksProblem;
    rhymes::Answer answer;
    if (trouble.isEmpty()) {
        answer = rhymes::answer(*lexicon, books, input.toStdString(), query);
        trouble = Problems::input(answer, lexiconPath);
    }
    if (!trouble.isEmpty()) {
        // The answer for the last input must not stand under this one.
        answerModel->clear();
        showProblem(trouble);
        statusBar()->showMessage(trouble);
        emit answerShown();
        return;
    }
    answerModel->setToneClassSource(query.scheme, &books);
    const QString readAs = QString::fromStdString(answer.simplified);
    answerModel->setAnswer(std::move(answer));
    showProblem({});
    const QString shownInput = readAs.isEmpty() ? input : tr("%1 → %2").arg(input, readAs);
    QString said = tr("%n rhyming word(s) for %1", nullptr, answerModel->wordCount()).arg(shownInput);
    if (const std::size_t hidden = answerModel->hiddenTagged())
        said += QStringLiteral("  ") + tr("(%n technical or species word(s) left out: tick “All words” to show them)",
                                          nullptr, static_cast<int>(hidden));
    statusBar()->showMessage(said);
    emit answerShown();
}

void YunshuWindow::showProblem(const QString &text)
{
    problem->setText(text);
    problem->setVisible(!text.isEmpty());
}

void YunshuWindow::copyChosenWords()
{
    QModelIndexList chosen = answerView->selectionModel()->selectedIndexes();
    if (chosen.isEmpty() && answerView->currentIndex().flags().testFlag(Qt::ItemIsSelectable))
        chosen << answerView->currentIndex();
    if (chosen.isEmpty()) {
        statusBar()->showMessage(tr("Nothing to copy: choose words with the mouse or the arrow keys first."));
        return;
    }
    std::sort(chosen.begin(), chosen.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList words;
    for (const QModelIndex &index : chosen)
        words << answerModel->text(index.row());
    QGuiApplication::clipboard()->setText(words.join(u'\n'));
    constexpr int named = 5;
    const QString shown = words.size() <= named ? words.join(QStringLiteral("、"))
                                                : words.mid(0, named).join(QStringLiteral("、")) + QStringLiteral("…");
    statusBar()->showMessage(tr("Copied %n word(s) to the clipboard: %1", nullptr, static_cast<int>(words.size()))
                                 .arg(shown));
    remember();
}

void YunshuWindow::remember()
{
    if (history.add(searchField->input()))
        searchField->setHistory(history.inputs());
}

void YunshuWindow::focusSearchField()
{
    searchField->setFocus(Qt::ShortcutFocusReason);
    searchField->lineEdit()->selectAll();
}

void YunshuWindow::closeEvent(QCloseEvent *event)
{
    remember();
    writeRemembered(*settings, {saveGeometry(), options->query(), history.inputs(), options->toneMarks->isChecked()});
    settings->sync();
    QMainWindow::closeEvent(event);
}
