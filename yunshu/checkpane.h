#pragma once

#include "verse/check.h"
#include "verse/tunes.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class PoemEditor;
class PoemMarks;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QScrollArea;
class QSettings;
class QTimer;

// 格律检查: the poem as the writer types it, checked as she types. Under the text each
// character's mark, the form found and the faults and notes; choosing a fault shows its
// suggestions, and a double-click on one puts it in the text in place of the word at the fault
// (Ctrl+Z takes it back). The text, the form and the scheme are kept in the settings.
class CheckPane : public QWidget
{
    Q_OBJECT

public:
    // settings is the caller's; it must outlive the pane.
    explicit CheckPane(QSettings *settings, QWidget *parent = nullptr);

    // What the checker reads; the pane checks nothing until they are set, and nothing once they
    // are set to null (a lexicon being read again). booksProblem says why the books are missing.
    void setSources(const rhymes::Lexicon *lexicon, const rhymes::RhymeBooks *books, const QString &booksProblem);
    // Replaces the poem, as a paste of the whole text would.
    void setText(const QString &text);
    // The 词谱 a 词 is checked against (none: no text is read as a 词); it outlives the pane.
    void setTunes(const verse::TuneBook *book);
    // Write to a tune: the form 词, and in place of the text (Ctrl+Z brings it back) the form's
    // template, the tune's name over its 句 drawn in ○ 平 ● 仄 ⊙ either, for the writer to
    // type over.
    void startTune(const verse::Tune &tune, const verse::TuneForm &tuneForm);
    // Checks the text now, without waiting for the typing to pause.
    void check();
    const verse::Report &report() const { return shown; }
    // Writes the text, the form and the scheme to the settings.
    void save();
    void retranslate();

signals:
    // The report for the current text (or why there is none) is on screen.
    void checked();
    // Something for the status bar.
    void message(const QString &text);

private:
    struct FindingPlace {
        int line;
        int position;
        verse::Kind kind;
    };

    verse::CheckOptions checkOptions() const;  // the menus' choices, with suggestions
    void scheduleCheck();
    void showReport(const std::optional<FindingPlace> &chosen = std::nullopt);
    void showSummary();
    void markFaultsInText();
    void showFinding();
    void putSuggestion(QListWidgetItem *item);
    void chooseAt(int line, int position);
    void showInText(int line, int position);
    const verse::Finding *currentFinding() const;
    const verse::Finding *findingOf(const QListWidgetItem *item) const;
    const verse::Report &withSuggestions();
    void restore();

    QSettings *settings;
    const rhymes::Lexicon *lexicon = nullptr;
    const rhymes::RhymeBooks *books = nullptr;
    QString booksProblem;
    std::unique_ptr<verse::Checker> checker;  // on lexicon and books; none without them
    const verse::TuneBook *tunes = nullptr;

    QComboBox *form = nullptr;
    QComboBox *scheme = nullptr;
    QLabel *summary = nullptr;
    PoemEditor *editor = nullptr;
    PoemMarks *marks = nullptr;
    QScrollArea *marksArea = nullptr;
    QListWidget *findings = nullptr;
    QLabel *suggestionsHeading = nullptr;
    QListWidget *suggestions = nullptr;
    QTimer *typingPause = nullptr;
    QTimer *savePause = nullptr;

    std::string checkedText;  // what `shown` was made from
    verse::Report shown;      // made without suggestions, which are found when a fault is chosen
    std::optional<verse::Report> suggested;  // the same text's report with suggestions
};
