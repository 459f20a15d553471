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
#include <QGuiApplication>
#include <QScreen>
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
// An answer looked at this long was a search, not a step of typing, and goes into the history.
constexpr int ShownLongEnoughMilliseconds = 1000;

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
    connect(searchField, &SearchField::inputChanged, shownLongEnough, &QTimer::stop);
    connect(shownLongEnough, &QTimer::timeout, this, &YunshuWindow::remember);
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
    emit lexiconReady();
    search();
}

void YunshuWindow::restore()
{
    const RememberedState state = readRemembered(*settings);
    keepGeometryOnScreen(!state.geometry.isEmpty() && restoreGeometry(state.geometry));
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
        say(trouble);
        emit answerShown();
        return;
    }
    answerModel->setToneClassSource(query.scheme, &books);
    const QString readAs = QString::fromStdString(answer.simplified);
    answerModel->setAnswer(std::move(answer));
    showProblem({});
    const QString shownInput =
        readAs.isEmpty() ? Problems::quoted(input) : tr("%1 → %2").arg(Problems::quoted(input), Problems::quoted(readAs));
    QString said = tr("%n rhyming word(s) for %1", nullptr, answerModel->wordCount()).arg(shownInput);
    if (const std::size_t hidden = answerModel->hiddenTagged())
        said += QStringLiteral("  ") + tr("(%n technical or species word(s) left out: tick “All words” to show them)",
                                          nullptr, static_cast<int>(hidden));
    say(said);
    shownLongEnough->start();
    emit answerShown();
}

// The status bar's word on a search; a paste cut short by the field is said with it.
void YunshuWindow::say(const QString &message)
{
    if (searchField->input().size() < SearchField::MaxInputLength)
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
    shownLongEnough->stop();
    if (!history.add(searchField->input()))
        return;
    searchedHere << searchField->input().trimmed();
    saveHistory();
}

// Another window may have saved its searches since this one read the file: they are read again
// and this window's searches go on top of them, rather than this window's list over them.
void YunshuWindow::saveHistory()
{
    settings->sync();
    History merged(readRemembered(*settings).history);
    for (const QString &input : std::as_const(searchedHere))
        merged.add(input);
    searchedHere.clear();
    history = merged;
    searchField->setHistory(history.inputs());
    writeHistory(*settings, history.inputs());
    settings->sync();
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
    searchField->setFocus(Qt::ShortcutFocusReason);
    searchField->lineEdit()->selectAll();
}

void YunshuWindow::closeEvent(QCloseEvent *event)
{
    remember();
    saveHistory();
    writeRemembered(*settings, {saveGeometry(), options->query(), history.inputs(), options->toneMarks->isChecked()});
    settings->sync();
    QMainWindow::closeEvent(event);
}
