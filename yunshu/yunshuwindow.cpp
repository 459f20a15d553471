#include "yunshuwindow.h"

#include "answermodel.h"
#include "answerview.h"
#include "checkpane.h"
#include "choicelist.h"
#include "optionsbar.h"
#include "problems.h"
#include "searchfield.h"
#include "settings.h"
#include "tunelist.h"
#include "tunepage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "rhymes/line.h"

#include <algorithm>

namespace {

// A query takes about a millisecond; the pause only gathers keys that arrive together
// (an input method commits a whole word at once), so the answer never lags the typing.
constexpr int TypingPauseMilliseconds = 0;
// An answer looked at this long was a search, not a step of typing, and goes into the history.
constexpr int ShownLongEnoughMilliseconds = 1000;

// A pasted poem is answered line by line while the user types; a pasted book would stall the
// window, so only its first lines are.

}  // namespace

YunshuWindow::YunshuWindow(const QString &lexiconPath, QSettings *settings, QWidget *parent)
    : QMainWindow(parent), lexiconPath(QFileInfo(lexiconPath).absoluteFilePath()), settings(settings),
      historyChanges(settings, QString::fromLatin1(HistoryKey))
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
    pinyinShown = new QCheckBox(central);
    pinyinShown->setObjectName("pinyinShown");
    pinyinShown->setChecked(settings->value("view/pinyin", true).toBool());
    // The field has a row of its own: beside the options it was left a character or two wide.
    layout->addWidget(searchField);
    bar->addWidget(options);
    bar->addWidget(pinyinShown);
    bar->addStretch(1);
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
    answerView->setPinyinShown(pinyinShown->isChecked());

    // A pasted verse's lines, to go to one's answer: their order is the order of the answers.
    lineBar = new QWidget(central);
    lineBar->setObjectName("lineBar");
    auto *lineLayout = new QHBoxLayout(lineBar);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLabel = new QLabel(lineBar);
    lineChooser = new QComboBox(lineBar);
    lineChooser->setObjectName("lineChooser");
    // A long line is elided in the list, never widening the window.
    lineChooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lineChooser->setMinimumContentsLength(16);
    lineLabel->setBuddy(lineChooser);
    lineLayout->addWidget(lineLabel);
    lineLayout->addWidget(lineChooser, 1);
    lineBar->hide();
    auto *answerColumn = new QVBoxLayout;
    answerColumn->addWidget(lineBar);
    answerColumn->addWidget(answerView, 1);
    auto *answerAndChoices = new QHBoxLayout;
    answerAndChoices->addLayout(answerColumn, 1);
    auto *choicesBox = new QGroupBox(QStringLiteral("选词"), central);
    choicesBox->setObjectName("choicesBox");
    auto *choicesLayout = new QVBoxLayout(choicesBox);
    choices = new ChoiceList(settings, choicesBox);
    choices->setObjectName("choiceList");
    choicesLayout->addWidget(choices);
    choicesBox->setMaximumWidth(choicesBox->fontMetrics().horizontalAdvance(QChar(u'国')) * 14);
    answerAndChoices->addWidget(choicesBox);
    layout->addLayout(answerAndChoices, 1);

    // The poem checker is a second tab: a writer goes between looking up a rhyme and checking
    // the poem it goes into, and each keeps its own text.
    tabs = new QTabWidget(this);
    tabs->setObjectName("tabs");
    tabs->setDocumentMode(true);
    tabs->addTab(central, QString());
    checkPane = new CheckPane(settings, tabs);
    checkPane->setObjectName("checkPane");
    tabs->addTab(checkPane, QString());
    tabs->setCurrentIndex(settings->value("view/tab", 0).toInt() == 1 ? 1 : 0);
    setCentralWidget(tabs);
    statusBar()->setObjectName("statusBar");

    QWidget *before = searchField;
    for (QWidget *choice : options->focusChain()) {
        setTabOrder(before, choice);
        before = choice;
    }
    setTabOrder(before, pinyinShown);
    setTabOrder(pinyinShown, lineChooser);
    setTabOrder(lineChooser, answerView);

    typingPause = new QTimer(this);
    typingPause->setSingleShot(true);
    typingPause->setInterval(TypingPauseMilliseconds);
    shownLongEnough = new QTimer(this);
    shownLongEnough->setSingleShot(true);
    shownLongEnough->setInterval(ShownLongEnoughMilliseconds);
}

void YunshuWindow::createActions()
{
    auto *toSearchField = new QAction(this);
    toSearchField->setObjectName("focusSearchAction");
    toSearchField->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::CTRL | Qt::Key_F)});
    connect(toSearchField, &QAction::triggered, this, &YunshuWindow::focusSearchField);
    addAction(toSearchField);

    for (int i = 0; i < 4; ++i) {
        auto *toChoice = new QAction(this);
        toChoice->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)));
        connect(toChoice, &QAction::triggered, options, [this, i] {
            tabs->setCurrentIndex(0);
            options->focusChoice(i);
        });
        addAction(toChoice);
    }
    auto *toggleNear = new QAction(this);
    toggleNear->setObjectName("toggleNearAction");
    toggleNear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_5));
    connect(toggleNear, &QAction::triggered, options, &OptionsBar::toggleNear);
    addAction(toggleNear);
    auto *togglePinyin = new QAction(this);
    togglePinyin->setObjectName("togglePinyinAction");
    togglePinyin->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(togglePinyin, &QAction::triggered, pinyinShown, &QCheckBox::toggle);
    addAction(togglePinyin);
    auto *tunes = new QAction(this);
    tunes->setObjectName("tunesAction");
    tunes->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(tunes, &QAction::triggered, this, &YunshuWindow::showTunes);
    addAction(tunes);
    // As a browser goes from tab to tab: the next or the previous line's answer.
    auto *nextLine = new QAction(this);
    nextLine->setObjectName("nextLineAction");
    nextLine->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    connect(nextLine, &QAction::triggered, this, [this] { stepLine(1); });
    addAction(nextLine);
    auto *previousLine = new QAction(this);
    previousLine->setObjectName("previousLineAction");
    previousLine->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    connect(previousLine, &QAction::triggered, this, [this] { stepLine(-1); });
    addAction(previousLine);
}

void YunshuWindow::connectSignals()
{
    connect(searchField, &SearchField::inputChanged, this, [this] { linesShownWhole.clear(); });
    connect(searchField, &SearchField::inputChanged, typingPause, qOverload<>(&QTimer::start));
    connect(searchField, &SearchField::inputChanged, shownLongEnough, &QTimer::stop);
    connect(shownLongEnough, &QTimer::timeout, this, &YunshuWindow::remember);
    connect(searchField, &SearchField::inputConfirmed, this, &YunshuWindow::remember);
    connect(options, &OptionsBar::changed, this, &YunshuWindow::newSearch);
    connect(typingPause, &QTimer::timeout, this, &YunshuWindow::search);
    connect(answerView, &AnswerView::copyRequested, this, &YunshuWindow::copyChosenWords);
    connect(options, &OptionsBar::toneMarksToggled, answerView, &AnswerView::setToneMarksShown);
    connect(answerView, &AnswerView::chooseRequested, this, &YunshuWindow::chooseWords);
    connect(answerView, &AnswerView::showAllRequested, this, &YunshuWindow::showAll);
    connect(lineChooser, &QComboBox::activated, this, &YunshuWindow::jumpToLine);
    connect(answerView->verticalScrollBar(), &QScrollBar::valueChanged, this, &YunshuWindow::followScrolledLine);
    connect(answerModel, &QAbstractItemModel::modelReset, this, &YunshuWindow::listLines);
    connect(choices, &ChoiceList::message, this, [this](const QString &text) { statusBar()->showMessage(text); });
    connect(checkPane, &CheckPane::message, this, [this](const QString &text) { statusBar()->showMessage(text); });
    connect(pinyinShown, &QCheckBox::toggled, this, [this](bool shown) {
        answerView->setPinyinShown(shown);
        settings->setValue("view/pinyin", shown);
    });
}

YunshuWindow::~YunshuWindow()
{
    loadCancelled = true;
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
        rhymes::Lexicon::LoadOptions options;
        options.cancelled = &loadCancelled;
        loaded = rhymes::Lexicon::load(path, options);
        // Every file is read without waiting and within a size limit, so this ends soon.
        loadedBooks = rhymes::loadRhymeBooks(path);
        loadedExamples = rhymes::Examples(rhymes::examplesPath(path));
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
    lexiconProblem.clear();
    booksProblem.clear();
    if (auto *error = std::get_if<rhymes::LexiconError>(&*loaded))
        lexiconProblem = Problems::lexicon(
            *error, lexiconPath == QFileInfo(QString::fromStdString(rhymes::defaultLexiconPath(
                                       QCoreApplication::applicationDirPath().toStdString())))
                                       .absoluteFilePath());
    else
        lexicon = std::move(std::get<rhymes::Lexicon>(*loaded));
    loaded.reset();
    if (auto *error = std::get_if<rhymes::LexiconError>(&*loadedBooks))
        booksProblem = Problems::rhymeBooks(*error);
    else
        books = std::move(std::get<rhymes::RhymeBooks>(*loadedBooks));
    loadedBooks.reset();
    examples = std::move(loadedExamples);
    emit lexiconReady();
    search();
    checkPane->setSources(lexicon ? &*lexicon : nullptr, &books, booksProblem);
    // A 词 in the pane (a title naming its tune, or the form 词 kept from the last run) is
    // checked from the start; the dock says why when the 词谱 cannot be read. Read once the
    // first answer is painted, which need not wait for it.
    QTimer::singleShot(0, this, [this] { checkPane->setTunes(readTuneBook(false)); });
}

void YunshuWindow::restore()
{
    const RememberedState state = readRemembered(*settings);
    keepGeometryOnScreen(!state.geometry.isEmpty() && restoreGeometry(state.geometry));
    options->setQuery(state.options);
    options->setToneMarksShown(state.toneMarks);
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
    answerView->setToolTip(tr("Words that rhyme with the input, by reading and by length, best first in the order chosen. "
                              "Hover for the pinyin and a line that uses the word; double-click, Enter or Ctrl+C copies the chosen words."));
    answerView->setAccessibleName(tr("Rhyming words"));
    problem->setAccessibleName(tr("Problem"));
    problem->setToolTip(tr("Why there is no answer"));
    pinyinShown->setText(tr("Pinyin"));
    pinyinShown->setToolTip(tr("Show the pinyin under each word, the rhyming syllables set off (Ctrl+P)"));
    pinyinShown->setAccessibleName(tr("Show pinyin"));
    lineLabel->setText(tr("Line:"));
    lineChooser->setToolTip(tr("The lines of the input: choose one to go to its answer (Ctrl+PgDown: the next line, "
                               "Ctrl+PgUp: the one before)"));
    lineChooser->setAccessibleName(tr("Go to the answer of a line"));
    options->retranslate();
    choices->retranslate();
    checkPane->retranslate();
    tabs->setTabText(0, tr("Rhymes (韵书)"));
    tabs->setTabText(1, tr("Check a poem (格律检查)"));
    tabs->setTabToolTip(1, tr("Paste or type a poem: each character's 平仄, its form, rhymes and faults"));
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
    shownLongEnough->stop();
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
    // A pasted verse is answered line by line; a line that has no answer is named, the others shown.
    const rhymes::Query query = options->query();
    std::vector<rhymes::Answer> answers;
    QStringList troubles;
    if (!options->patternValid()) {
        troubles << Problems::pattern(options->patternText());
    } else {
        Searcher::Result found = Searcher(*lexicon, books, booksProblem.isEmpty())
                                     .search(input.toStdString(), query, linesShownWhole);
        if (found.refusal == Searcher::Refusal::PatternAgainstLength)
            troubles << Problems::patternAgainstLength(static_cast<int>(query.pattern.size()),
                                                       options->lengthText());
        else if (found.refusal == Searcher::Refusal::NoRhymeBooks)
            troubles << booksProblem;
        if (found.linesGiven > Searcher::MaxAnsweredLines)
            troubles << tr("Only the first %1 of the %2 lines are answered: paste fewer at a time.")
                            .arg(static_cast<qulonglong>(Searcher::MaxAnsweredLines))
                            .arg(static_cast<qulonglong>(found.linesGiven));
        for (const rhymes::Answer &answer : found.unanswered)
            troubles << Problems::input(answer, lexiconPath);
        answers = std::move(found.answers);
    }
    if (lexicon->changedOnDisk()) {
        // The compiled file was cut or rewritten under the window: what was read of it may be
        // wrong. It is loaded again, and its arrival searches again.
        answerModel->clear();
        checkPane->setSources(nullptr, nullptr, {});
        lexicon.reset();
        loadLexicon();
        return;
    }
    if (answers.empty()) {
        // The answer for the last input must not stand under this one.
        answerModel->clear();
        showProblem(troubles.join(u'\n'));
        say(troubles.join(u' '));
        emit answerShown();
        return;
    }
    // What each line was answered by: its end, or its simplified form; every line is named.
    QStringList compared;
    for (const rhymes::Answer &answer : answers) {
        if (!answer.compared.empty())
            compared << Problems::quoted(QString::fromStdString(answer.compared));
        else if (!answer.simplified.empty())
            compared << tr("%1 → %2").arg(Problems::quoted(QString::fromStdString(answer.input)),
                                          Problems::quoted(QString::fromStdString(answer.simplified)));
        else if (answers.size() > 1)
            compared << Problems::quoted(QString::fromStdString(answer.input));
    }
    answerModel->setToneClassSource(query.scheme, &books);
    answerModel->setExamples(&examples);
    answerModel->setAnswers(std::move(answers));
    showProblem(troubles.join(u'\n'));
    const QString shownInput = compared.isEmpty() ? Problems::quoted(input) : compared.join(QStringLiteral("、"));
    QString said =
        tr("%Ln rhyming word(s) for %1", nullptr, static_cast<int>(answerModel->totalCount())).arg(shownInput);
    if (const std::size_t hidden = answerModel->hiddenTagged())
        said += QStringLiteral("  ")
            + tr("(%n word(s) left out: names of people and organisations, technical and species words; "
                 "tick “All words” to show them)",
                 nullptr, static_cast<int>(hidden));
    say(said);
    shownLongEnough->start();
    emit answerShown();
}

// Other options: the answer starts again from the best words of each reading.
void YunshuWindow::newSearch()
{
    linesShownWhole.clear();
    search();
}

// A reading's show-all row asks its line again without a limit. The word before the row stays
// where it was on the screen, and the current word stays current.
void YunshuWindow::showAll(int row)
{
    const int before = row - 1;
    const QModelIndex current = answerView->currentIndex();
    const int currentRow =
        current.isValid() && answerModel->kind(current.row()) == AnswerModel::RowKind::Word ? current.row() : before;
    const AnswerModel::WordPlace anchor = answerModel->placeOf(before);
    const AnswerModel::WordPlace currentWord = answerModel->placeOf(currentRow);
    const int anchorTop = answerView->visualRect(answerModel->index(before, 0)).top();
    const int scrolled = answerView->verticalScrollBar()->value();

    linesShownWhole.insert(answerModel->inputOf(row));
    search();

    // The current word first: making it current scrolls to it.
    const int currentAgain = answerModel->rowOf(currentWord);
    if (currentAgain >= 0)
        answerView->selectionModel()->setCurrentIndex(answerModel->index(currentAgain, 0),
                                                      QItemSelectionModel::NoUpdate);
    QScrollBar *bar = answerView->verticalScrollBar();
    bar->setValue(scrolled);
    const int anchorRow = answerModel->rowOf(anchor);
    if (anchorRow >= 0)
        bar->setValue(bar->value() + answerView->visualRect(answerModel->index(anchorRow, 0)).top() - anchorTop);
}

// The lines of a new answer in the line list, shown when there are several.
void YunshuWindow::listLines()
{
    const QSignalBlocker quiet(lineChooser);
    lineChooser->clear();
    const std::size_t lines = answerModel->lineStarts().size();
    for (std::size_t line = 0; line < lines; ++line) {
        const QString name = answerModel->lineName(line);
        lineChooser->addItem(name);
        lineChooser->setItemData(static_cast<int>(line), name, Qt::ToolTipRole);
    }
    lineBar->setVisible(lines > 1);
}

// A line's answer at the top of the view, its first word the current one.
void YunshuWindow::jumpToLine(int line)
{
    const std::vector<int> &starts = answerModel->lineStarts();
    if (line < 0 || static_cast<std::size_t>(line) >= starts.size())
        return;
    const int heading = starts[static_cast<std::size_t>(line)];
    for (int row = heading; row < answerModel->rowCount(); ++row)
        if (answerModel->kind(row) == AnswerModel::RowKind::Word) {
            answerView->selectionModel()->setCurrentIndex(answerModel->index(row, 0), QItemSelectionModel::NoUpdate);
            break;
        }
    answerView->scrollTo(answerModel->index(heading, 0), QAbstractItemView::PositionAtTop);
    const QSignalBlocker quiet(lineChooser);
    lineChooser->setCurrentIndex(line);
}

void YunshuWindow::stepLine(int step)
{
    if (lineBar->isHidden())
        return;
    jumpToLine(std::clamp(lineChooser->currentIndex() + step, 0, lineChooser->count() - 1));
}

// The list names the line whose answer is at the top of the view, as the view is scrolled.
void YunshuWindow::followScrolledLine()
{
    if (lineBar->isHidden())
        return;
    const std::vector<int> &starts = answerModel->lineStarts();
    int line = 0;
    for (std::size_t i = 1; i < starts.size(); ++i)
        if (answerView->visualRect(answerModel->index(starts[i], 0)).top() <= answerView->viewport()->height() / 3)
            line = static_cast<int>(i);
    const QSignalBlocker quiet(lineChooser);
    lineChooser->setCurrentIndex(line);
}

// The status bar's word on a search; a paste cut short by the field is said with it.
void YunshuWindow::say(const QString &message)
{
    if (!searchField->isFull())
        statusBar()->showMessage(message);
    else
        statusBar()->showMessage(tr("%1  (the field keeps the first %2 characters of a paste)")
                                     .arg(message).arg(SearchField::MaxInputLength));
}

void YunshuWindow::showProblem(const QString &text)
{
    problem->setText(text);
    problem->setVisible(!text.isEmpty());
}

QStringList YunshuWindow::chosenWords() const
{
    QModelIndexList chosen = answerView->selectionModel()->selectedIndexes();
    if (chosen.isEmpty() && answerView->currentIndex().flags().testFlag(Qt::ItemIsSelectable))
        chosen << answerView->currentIndex();
    std::sort(chosen.begin(), chosen.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList words;
    for (const QModelIndex &index : chosen)
        words << answerModel->text(index.row());
    return words;
}

void YunshuWindow::chooseWords()
{
    const QStringList words = chosenWords();
    if (words.isEmpty()) {
        statusBar()->showMessage(tr("Nothing to add: choose words with the mouse or the arrow keys first."));
        return;
    }
    const int added = choices->add(words);
    statusBar()->showMessage(tr("Added %n word(s) to the 选词 list.", nullptr, added));
    remember();
}

void YunshuWindow::copyChosenWords()
{
    const QStringList words = chosenWords();
    if (words.isEmpty()) {
        statusBar()->showMessage(tr("Nothing to copy: choose words with the mouse or the arrow keys first."));
        return;
    }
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
    shownLongEnough->stop();
    const QString input = searchField->input();
    if (!history.add(input))
        return;
    historyChanges.change([input](QStringList &inputs) {
        History merged(inputs);
        merged.add(input);
        inputs = merged.inputs();
    });
    saveHistory();
}

// Another window may have saved its searches since this one read the file: this window's go on
// top of them, rather than this window's list over them.
void YunshuWindow::saveHistory()
{
    history = History(historyChanges.save());
    searchField->setHistory(history.inputs());
    reportUnsaved();
}

void YunshuWindow::reportUnsaved()
{
    if (settings->status() != QSettings::AccessError || toldUnsaved)
        return;
    toldUnsaved = true;
    statusBar()->showMessage(tr("Cannot save the settings to %1: the file or its folder cannot be written. Your "
                                "history and options will be lost when yunshu closes.")
                                 .arg(settings->fileName()));
}

// A saved place is trusted only as far as the screens reach now: a screen may have gone, and a
// hand-edited or damaged file may hold any size. No part on a screen: the default place.
void YunshuWindow::keepGeometryOnScreen(bool restored)
{
    const QRect saved = geometry();
    QScreen *best = nullptr;
    int bestArea = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(saved);
        const int area = common.isEmpty() ? 0 : common.width() * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (!restored) {
        resize(820, 600);
        return;
    }
    if (!best) {
        if (isMaximized() || isFullScreen())
            showNormal();
        QScreen *screen = QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 820, 600);
        const QSize size = QSize(820, 600).boundedTo(available.size());
        setGeometry(QRect(available.topLeft() + QPoint((available.width() - size.width()) / 2,
                                                       (available.height() - size.height()) / 2),
                          size));
        return;
    }
    const QRect available = best->availableGeometry();
    QRect kept(saved.topLeft(), saved.size().boundedTo(available.size()));
    kept.moveLeft(std::clamp(kept.left(), available.left(), available.right() - kept.width() + 1));
    kept.moveTop(std::clamp(kept.top(), available.top(), available.bottom() - kept.height() + 1));
    setGeometry(kept);
}

void YunshuWindow::focusSearchField()
{
    tabs->setCurrentIndex(0);
    searchField->setFocus(Qt::ShortcutFocusReason);
    searchField->lineEdit()->selectAll();
}

void YunshuWindow::closeEvent(QCloseEvent *event)
{
    // A lexicon still loading is of no use once the window is closed: the program can end now.
    loadCancelled = true;
    remember();
    saveHistory();
    writeRemembered(*settings, {saveGeometry(), options->query(), history.inputs(), options->toneMarksShown()});
    checkPane->save();
    settings->setValue("view/tab", tabs->currentIndex());
    settings->sync();
    QMainWindow::closeEvent(event);
}

// The 词谱 beside the lexicon, read once; null, and said when asked, if it cannot be read.
const verse::TuneBook *YunshuWindow::readTuneBook(bool sayWhyNot)
{
    if (!tuneBook) {
        auto read = verse::TuneBook::load(verse::tuneBookPath(lexiconPath.toStdString()));
        if (const auto *error = std::get_if<rhymes::LexiconError>(&read)) {
            if (sayWhyNot)
                say(QStringLiteral("词谱 %1: %2").arg(QString::fromStdString(error->file), QString::fromStdString(error->reason)));
            return nullptr;
        }
        tuneBook = std::move(std::get<verse::TuneBook>(read));
    }
    return &*tuneBook;
}

// The 词谱 in a dock of its own: the tune list and the page of the tune chosen.
void YunshuWindow::showTunes()
{
    if (!tunesDock) {
        const verse::TuneBook *book = readTuneBook(true);
        if (!book)
            return;
        checkPane->setTunes(book);
        tunesDock = new QDockWidget(QStringLiteral("词谱"), this);
        tunesDock->setObjectName("tunesDock");
        auto *split = new QSplitter(Qt::Vertical, tunesDock);
        auto *list = new TuneList(split);
        auto *page = new TunePage(split);
        page->setObjectName("tunePage");
        connect(list, &TuneList::tuneChosen, page, &TunePage::showTune);
        connect(page, &TunePage::writeRequested, this, &YunshuWindow::writeToTune);
        list->setBook(book);
        // Wide enough for a line of a long tune's pattern beside its example, unwrapped.
        split->setMinimumWidth(split->fontMetrics().horizontalAdvance(QStringLiteral("平")) * 24);
        tunesDock->setWidget(split);
        addDockWidget(Qt::RightDockWidgetArea, tunesDock);
    }
    tunesDock->show();
    tunesDock->raise();
    tunesDock->widget()->findChild<TuneList *>()->setFocus();
}

// 按此调填词: the 格律检查 tab with the form's template, checked as a 词 of the tune.
void YunshuWindow::writeToTune(const verse::Tune *tune, int form)
{
    if (!tune || form < 1 || form > static_cast<int>(tune->forms.size()))
        return;
    tabs->setCurrentWidget(checkPane);
    checkPane->startTune(*tune, tune->forms[static_cast<std::size_t>(form - 1)]);
}
