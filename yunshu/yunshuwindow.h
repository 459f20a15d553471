#pragma once

#include "history.h"
#include "searcher.h"
#include "sharedlist.h"
#include "rhymes/examples.h"
#include "rhymes/lexicon.h"
#include "rhymes/query.h"
#include "verse/tunes.h"

#include <QMainWindow>
#include <QString>

#include <atomic>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <variant>

class AnswerModel;
class AnswerView;
class CheckPane;
class ChoiceList;
class QCheckBox;
class QDockWidget;
class QComboBox;
class OptionsBar;
class QLabel;
class QSettings;
class QTabWidget;
class QThread;
class QTimer;
class SearchField;

// The rhyme book: a search field and its options over the answer, which follows each keystroke.
class YunshuWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The words shown at first for each reading, the best ones: more than a large screen holds,
    // few enough that an answer costs the same for any size of rhyme group. A reading with
    // more ends in a row that shows them all.
    static constexpr std::size_t WordsShownPerReading = Searcher::WordsShownPerReading;

    // settings is the caller's; it must outlive the window.
    YunshuWindow(const QString &lexiconPath, QSettings *settings, QWidget *parent = nullptr);
    ~YunshuWindow() override;

    // Puts input into the search field, as if typed.
    void setInput(const QString &input);
    // Shows the answer for the field's text now, without waiting for typing to pause.
    void search();

signals:
    // The lexicon is loaded, or the reason it cannot be is shown.
    void lexiconReady();
    // The answer (or the reason there is none) for the field's current text is in place.
    void answerShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildWidgets();
    void createActions();
    void connectSignals();
    void loadLexicon();
    void takeLexicon();
    void restore();
    void retranslate();
    void showProblem(const QString &text);
    void say(const QString &message);
    void copyChosenWords();
    QStringList chosenWords() const;
    void chooseWords();
    void remember();
    void saveHistory();
    void reportUnsaved();
    void keepGeometryOnScreen(bool restored);
    void focusSearchField();
    void newSearch();
    void showAll(int row);
    void showTunes();
    const verse::TuneBook *readTuneBook(bool sayWhyNot);
    void writeToTune(const verse::Tune *tune, int form);
    void listLines();
    void jumpToLine(int line);
    void stepLine(int step);
    void followScrolledLine();

    QString lexiconPath;
    QSettings *settings;
    QThread *loader = nullptr;
    std::atomic<bool> loadCancelled{false};  // set on closing: the loader stops within a block
    std::optional<std::variant<rhymes::Lexicon, rhymes::LexiconError>> loaded;  // written by the loader only
    std::optional<std::variant<rhymes::RhymeBooks, rhymes::LexiconError>> loadedBooks;  // the same
    rhymes::Examples loadedExamples;  // the same
    std::optional<rhymes::Lexicon> lexicon;
    QString lexiconProblem;  // why there is no lexicon
    rhymes::RhymeBooks books;  // empty when they could not be read
    rhymes::Examples examples; // a line of verse for a word, in its tooltip; none without the file
    QString booksProblem;      // why, shown under the classical schemes
    History history;
    SharedList historyChanges;  // this window's searches since the last save

    QTabWidget *tabs = nullptr;
    CheckPane *checkPane = nullptr;  // the second tab, 格律检查
    SearchField *searchField = nullptr;
    OptionsBar *options = nullptr;
    QLabel *problem = nullptr;
    AnswerModel *answerModel = nullptr;
    AnswerView *answerView = nullptr;
    QCheckBox *pinyinShown = nullptr;
    QWidget *lineBar = nullptr;  // shown for an input of several lines
    QLabel *lineLabel = nullptr;
    QComboBox *lineChooser = nullptr;
    ChoiceList *choices = nullptr;
    QTimer *typingPause = nullptr;
    QTimer *shownLongEnough = nullptr;  // an answer read this long counts as a search done
    bool toldUnsaved = false;
    std::set<std::string> linesShownWhole;  // lines of this input whose show-all row was pressed
    QDockWidget *tunesDock = nullptr;  // the 词谱, made when first asked for
    std::optional<verse::TuneBook> tuneBook;  // read with the first lexicon, or when first asked for
};
