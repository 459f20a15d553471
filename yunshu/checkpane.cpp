/*
 * Builds the checking pane: a poem editor beside its marks, and under them the faults and notes
 * beside the suggestions for the chosen fault. Each text change restarts typingPause and
 * savePause. typingPause runs check(), which checks the editor's text without suggestions into
 * shown and checkedText. showReport then fills the marks, the findings list, the summary and the
 * underlines from shown. Choosing a fault runs one more check with suggestions, kept in suggested
 * until the next check. Report places are byte offsets into checkedText, turned into editor
 * positions by characterIndex, so they hold only while the editor still shows checkedText.
 */
#include "checkpane.h"

#include "findingwords.h"
#include "poemeditor.h"
#include "poemmarks.h"
#include "poemplaces.h"
#include "settings.h"
#include "tunepage.h"

#include "rhymes/scheme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QUtf8StringView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A poem is checked at each keystroke, well within a frame; a long paste waits for a pause in
// the typing, so that holding a key down in it never queues checks.
constexpr int ShortTextCharacters = 1300;
// Below ShortTextCharacters the pause is 0. The check still goes through the single-shot timer, so
// changes made in one turn of the event loop restart it and produce one check.
constexpr int LongTextPauseMilliseconds = 250;
// The text is written to the settings this long after the last change, and on closing.
constexpr int SavePauseMilliseconds = 1000;
// Wrong characters underlined in the text: more would cost more than they tell.
constexpr int UnderlinedFaults = 500;

// The form menu's values are the checker's names for them, which are also what is saved.
const char *const FormNames[] = {"auto", "五绝", "七绝", "五律", "七律", "排律", "free", "词"};

// Counts the UTF-16 units of the first byte bytes of text, the unit QTextCursor positions use. An
// offset past the end is clamped to the text's size. For example, byte 3 of "春眠" gives 1.
int characterIndex(const std::string &text, std::size_t byte)
{
    return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(std::min(byte, text.size()))).size());
}

}  // namespace

CheckPane::CheckPane(QSettings *settings, QWidget *parent)
    : QWidget(parent), settings(settings)
{
    form = new QComboBox(this);
    form->setObjectName("checkForm");
    scheme = new QComboBox(this);
    scheme->setObjectName("checkScheme");
    // Each scheme item carries the scheme's enum value as its data; checkOptions, check, save and
    // restore read it back.
    for (rhymes::Scheme each : rhymes::allSchemes())
        scheme->addItem(QUtf8StringView(rhymes::schemeDisplayName(each)).toString(), static_cast<int>(each));
    summary = new QLabel(this);
    summary->setObjectName("checkSummary");
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long reason (a rhyme book that cannot be read) wraps rather than widening the window.
    summary->setWordWrap(true);
    auto *choices = new QHBoxLayout;
    choices->addWidget(form);
    choices->addWidget(scheme);
    choices->addWidget(summary, 1);

    editor = new PoemEditor(this);
    editor->setObjectName("poemText");
    QFont larger = editor->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.2);
    editor->setFont(larger);
    marks = new PoemMarks(this);
    marks->setObjectName("poemMarks");
    marksArea = new QScrollArea(this);
    marksArea->setObjectName("poemMarksArea");
    marksArea->setWidget(marks);
    marksArea->setWidgetResizable(true);
    marksArea->setFocusPolicy(Qt::NoFocus);

    findings = new QListWidget(this);
    findings->setObjectName("checkFindings");
    findings->setWordWrap(true);
    suggestionsHeading = new QLabel(this);
    suggestionsHeading->setObjectName("suggestionsHeading");
    suggestionsHeading->setWordWrap(true);
    suggestions = new QListWidget(this);
    suggestions->setObjectName("checkSuggestions");
    suggestions->setFlow(QListView::LeftToRight);
    suggestions->setWrapping(true);
    suggestions->setResizeMode(QListView::Adjust);
    suggestions->setFont(larger);
    auto *suggestionsBox = new QWidget(this);
    auto *suggestionsLayout = new QVBoxLayout(suggestionsBox);
    suggestionsLayout->setContentsMargins(0, 0, 0, 0);
    suggestionsLayout->addWidget(suggestionsHeading);
    suggestionsLayout->addWidget(suggestions, 1);

    auto *poem = new QSplitter(Qt::Horizontal, this);
    poem->addWidget(editor);
    poem->addWidget(marksArea);
    poem->setStretchFactor(1, 1);
    auto *faults = new QSplitter(Qt::Horizontal, this);
    faults->addWidget(findings);
    faults->addWidget(suggestionsBox);
    faults->setStretchFactor(0, 3);
    faults->setStretchFactor(1, 2);
    auto *parts = new QSplitter(Qt::Vertical, this);
    parts->setObjectName("checkParts");
    parts->addWidget(poem);
    parts->addWidget(faults);
    // Eight lines of marks in view at the default size, the faults under them.
    parts->setStretchFactor(0, 3);
    parts->setStretchFactor(1, 1);
    parts->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(parts, 1);
    // Tab runs from the text to the menus, then to the findings and the suggestions.
    setTabOrder(editor, form);
    setTabOrder(form, scheme);
    setTabOrder(scheme, findings);
    setTabOrder(findings, suggestions);

    // typingPause gets no fixed interval: scheduleCheck gives it one each time it starts it.
    typingPause = new QTimer(this);
    typingPause->setSingleShot(true);
    savePause = new QTimer(this);
    savePause->setSingleShot(true);
    savePause->setInterval(SavePauseMilliseconds);

    // retranslate fills the form menu before restore looks up the saved form. Both run before the
    // connections below, so loading the saved text neither checks nor saves. The first check comes
    // from setSources.
    retranslate();
    restore();

    connect(editor, &QPlainTextEdit::textChanged, this, &CheckPane::scheduleCheck);
    // Every change restarts savePause, so the save runs one second after the last change.
    connect(editor, &QPlainTextEdit::textChanged, savePause, qOverload<>(&QTimer::start));
    connect(editor, &PoemEditor::pasteCut, this, [this](int leftOut) {
        emit message(tr("The pasted text was cut: %1 characters left out. The checker keeps at most %2.")
                         .arg(leftOut)
                         .arg(PoemEditor::MaxCharacters));
    });
    connect(typingPause, &QTimer::timeout, this, &CheckPane::check);
    connect(savePause, &QTimer::timeout, this, &CheckPane::save);
    // A menu change checks and saves at once, with no pause.
    for (QComboBox *box : {form, scheme})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            check();
            save();
        });
    // showReport blocks this signal while it rebuilds the list, and calls showFinding itself at
    // the end.
    connect(findings, &QListWidget::currentRowChanged, this, &CheckPane::showFinding);
    connect(suggestions, &QListWidget::itemActivated, this, &CheckPane::putSuggestion);
    connect(marks, &PoemMarks::characterClicked, this, &CheckPane::chooseAt);
    // A finding at position 0 is shown at its line's first character.
    connect(findings, &QListWidget::itemActivated, this, [this] {
        if (const verse::Finding *finding = currentFinding())
            showInText(finding->line, std::max(1, finding->position));
    });
}

void CheckPane::restore()
{
    const RememberedCheck remembered = readRememberedCheck(*settings);
    // An unknown saved form or scheme makes findData return -1, so the first item is chosen.
    form->setCurrentIndex(std::max(0, form->findData(remembered.form)));
    scheme->setCurrentIndex(std::max(0, scheme->findData(static_cast<int>(remembered.scheme))));
    editor->setPoem(remembered.text);
}

void CheckPane::save()
{
    // Stopping the timer keeps a save made from a menu or on closing from being followed by a
    // second one.
    savePause->stop();
    RememberedCheck kept;
    kept.text = editor->toPlainText();
    kept.form = form->currentData().toString();
    kept.scheme = static_cast<rhymes::Scheme>(scheme->currentData().toInt());
    writeRememberedCheck(*settings, kept);
}

void CheckPane::setSources(const rhymes::Lexicon *lexicon, const rhymes::RhymeBooks *books,
                           const QString &booksProblem)
{
    this->lexicon = lexicon;
    this->books = books;
    this->booksProblem = booksProblem;
    // One checker for all the checks on these sources: it remembers what it looked up.
    checker = lexicon && books ? std::make_unique<verse::Checker>(*lexicon, *books) : nullptr;
    check();
}

void CheckPane::setText(const QString &text)
{
    editor->setPoem(text);
}

void CheckPane::setTunes(const verse::TuneBook *book)
{
    // The tune book goes into each check's options through checkOptions, and the text is checked
    // again at once.
    tunes = book;
    check();
}

void CheckPane::startTune(const verse::Tune &tune, const verse::TuneForm &tuneForm)
{
    {
        // The blocker keeps the menu change from checking and saving the old text just before it
        // is replaced. Both happen at the end instead.
        const QSignalBlocker quiet(form);
        form->setCurrentIndex(std::max(0, form->findData(QStringLiteral("词"))));
    }
    // As one edit, so that Ctrl+Z brings back the writer's text.
    QTextCursor cursor(editor->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(tuneTemplate(tune, tuneForm));
    // The cursor on the first 句, ready to type over it.
    cursor.setPosition(editor->document()->findBlockByNumber(1).position());
    editor->setTextCursor(cursor);
    editor->setFocus(Qt::OtherFocusReason);
    check();
    save();
    emit message(tr("%1, form %2: type over ○ 平, ● 仄 and ⊙ either; Ctrl+Z brings back the text it replaced.")
                     .arg(QString::fromStdString(tune.name()))
                     .arg(tuneForm.number));
}

void CheckPane::scheduleCheck()
{
    // characterCount is the document's character count, compared with ShortTextCharacters to pick
    // the pause.
    typingPause->start(editor->document()->characterCount() < ShortTextCharacters ? 0 : LongTextPauseMilliseconds);
}

verse::CheckOptions CheckPane::checkOptions() const
{
    verse::CheckOptions options;
    options.scheme = static_cast<rhymes::Scheme>(scheme->currentData().toInt());
    // A form name the checker does not know, such as "词", is checked as Auto.
    options.form = verse::formChoiceFromName(form->currentData().toString().toStdString()).value_or(verse::FormChoice::Auto);
    options.tunes = tunes;
    return options;
}

void CheckPane::check()
{
    // Stopping the timer keeps a check already scheduled from running again on the same text.
    typingPause->stop();
    // The fault the writer was looking at stays chosen while she mends the text around it.
    std::optional<FindingPlace> chosen;
    // The chosen finding is copied by value before shown is replaced, because currentFinding
    // points into shown.
    if (const verse::Finding *finding = currentFinding())
        chosen = FindingPlace{finding->line, finding->position, finding->kind};
    checkedText = editor->toPlainText().toStdString();
    // The suggestions belonged to the previous text; withSuggestions finds them again on demand.
    suggested.reset();
    shown = verse::Report{};
    // Without its book a classical scheme knows no character's class: the summary says why
    // instead of a poem of question marks.
    const bool bookMissing =
        rhymes::isClassical(static_cast<rhymes::Scheme>(scheme->currentData().toInt())) && !booksProblem.isEmpty();
    // With no checker, or a classical scheme whose books failed to load, shown stays an empty
    // Report and showSummary says why.
    if (checker && !bookMissing) {
        verse::CheckOptions options = checkOptions();
        // No suggestions here, so the check at each keystroke makes no lexicon search.
        options.suggestions = 0;
        shown = checker->check(checkedText, options);
    }
    showReport(chosen);
    emit checked();
}

void CheckPane::showReport(const std::optional<FindingPlace> &chosen)
{
    marks->setLines(shown.lines);
    // Blocking signals keeps clear and setCurrentRow from calling showFinding during the rebuild;
    // it runs once at the end.
    const QSignalBlocker quiet(findings);
    findings->clear();
    const FindingWords words(shown);
    auto add = [this](const FindingWords::Words &said, int index, bool fault) {
        auto *item = new QListWidgetItem(said.text, findings);
        // UserRole holds the index into faults or notes, and UserRole + 1 says which of the two.
        // findingOf reads both back.
        item->setData(Qt::UserRole, index);
        item->setData(Qt::UserRole + 1, fault);
        if (!said.toolTip.isEmpty())
            item->setToolTip(said.toolTip);
        if (!fault) {
            item->setForeground(palette().color(QPalette::PlaceholderText));
            // The grey says it to the eye, this to a screen reader.
            item->setData(Qt::AccessibleDescriptionRole, tr("A note: nothing to mend."));
        }
    };
    const std::vector<FindingWords::Words> faultWords = words.faults();
    for (std::size_t i = 0; i < faultWords.size(); ++i)
        add(faultWords[i], static_cast<int>(i), true);
    // Runs before the notes are added, so only fault rows are matched, and each fault's row equals
    // its index. If several faults match, the last one is chosen.
    if (chosen)
        for (std::size_t i = 0; i < shown.faults.size(); ++i)
            if (shown.faults[i].line == chosen->line && shown.faults[i].position == chosen->position
                && shown.faults[i].kind == chosen->kind)
                findings->setCurrentRow(static_cast<int>(i));
    const std::vector<FindingWords::Words> noteWords = words.notes();
    for (std::size_t i = 0; i < noteWords.size(); ++i)
        add(noteWords[i], static_cast<int>(i), false);
    // The placeholder item has no UserRole data, so findingOf gives null for it. With no lines at
    // all, the list stays empty.
    if (findings->count() == 0 && !shown.lines.empty()) {
        auto *none = new QListWidgetItem(tr("No faults and nothing to note."), findings);
        none->setFlags(Qt::NoItemFlags);
    }
    showSummary();
    markFaultsInText();
    showFinding();
}

void CheckPane::showSummary()
{
    const bool classical = rhymes::isClassical(static_cast<rhymes::Scheme>(scheme->currentData().toInt()));
    QString text;
    // Missing sources are reported before a failed book, and both before the report's own problem.
    // Otherwise the summary reads like "七言律诗 · 平起首句入韵 · no faults".
    if (!lexicon || !books)
        text = tr("The lexicon is not read yet.");
    else if (classical && !booksProblem.isEmpty())
        text = booksProblem;
    else if (shown.problem == verse::Report::Problem::Empty)
        text = tr("Type or paste a poem on the left.");
    else if (shown.problem == verse::Report::Problem::NoHanText)
        text = tr("There are no Han characters to check.");
    else if (shown.problem == verse::Report::Problem::TooLong)
        text = tr("The text is too long to check: at most %1 KiB.").arg(verse::kMaxCheckedBytes / 1024);
    else {
        const QString found = shown.form == "free" ? tr("free form") : QString::fromStdString(shown.form);
        QStringList parts{found};
        if (!shown.tune.name.empty())
            parts << (shown.tune.form > 0 ? tr("%1, form %2").arg(QString::fromStdString(shown.tune.name)).arg(shown.tune.form)
                                          : QString::fromStdString(shown.tune.name));
        if (!shown.base.empty())
            parts << QString::fromStdString(shown.base);
        parts << (shown.faults.empty() ? tr("no faults") : tr("%n fault(s)", nullptr, static_cast<int>(shown.faults.size())));
        if (!shown.notes.empty())
            parts << tr("%n note(s)", nullptr, static_cast<int>(shown.notes.size()));
        text = parts.join(QStringLiteral(" · "));
    }
    summary->setText(text);
    summary->setToolTip(text);
}

// A wavy line under each wrong character in the text too, where the writer's eyes are.
void CheckPane::markFaultsInText()
{
    QList<QTextEdit::ExtraSelection> underlined;
    QTextCharFormat wrong;
    wrong.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    wrong.setUnderlineColor(QColor(0xd3, 0x2f, 0x2f));
    for (const verse::Line &line : shown.lines) {
        const bool anyWrong = std::any_of(line.marks.begin(), line.marks.end(), [](const verse::Mark &mark) { return mark.wrong; });
        if (!anyWrong)
            continue;
        // markSpans gives one byte span in checkedText for each of the line's marks. The loop is
        // bounded by the span count and by UnderlinedFaults in total.
        const std::vector<TextSpan> spans = markSpans(checkedText, line);
        for (std::size_t i = 0; i < spans.size() && underlined.size() < UnderlinedFaults; ++i) {
            if (!line.marks[i].wrong)
                continue;
            QTextEdit::ExtraSelection selection;
            selection.cursor = QTextCursor(editor->document());
            selection.cursor.setPosition(characterIndex(checkedText, spans[i].begin));
            selection.cursor.setPosition(characterIndex(checkedText, spans[i].end), QTextCursor::KeepAnchor);
            selection.format = wrong;
            underlined << selection;
        }
    }
    // The list replaces the previous underlines, so an empty list clears them all.
    editor->setExtraSelections(underlined);
}

const verse::Finding *CheckPane::currentFinding() const
{
    return findingOf(findings->currentItem());
}

const verse::Finding *CheckPane::findingOf(const QListWidgetItem *item) const
{
    // Items without index data, such as the placeholder, and indexes past the list give null. The
    // pointer is into shown and lasts only until the next check.
    if (!item || !item->data(Qt::UserRole).isValid())
        return nullptr;
    const auto index = static_cast<std::size_t>(item->data(Qt::UserRole).toInt());
    const std::vector<verse::Finding> &list = item->data(Qt::UserRole + 1).toBool() ? shown.faults : shown.notes;
    return index < list.size() ? &list[index] : nullptr;
}

// Suggestions cost a search of the lexicon each: they are found for the text on screen when a
// fault is first chosen, not at every keystroke.
const verse::Report &CheckPane::withSuggestions()
{
    // Without a checker shown is returned, and its faults carry no suggestions.
    if (!checker)
        return shown;
    // The check with suggestions runs at most once per checkedText, because check() resets
    // suggested.
    if (!suggested)
        suggested = checker->check(checkedText, checkOptions());
    return *suggested;
}

void CheckPane::showFinding()
{
    suggestions->clear();
    const verse::Finding *finding = currentFinding();
    if (!finding) {
        // Highlight (0, 0) clears the highlight in the marks.
        marks->setHighlight(0, 0);
        suggestionsHeading->setText(shown.faults.empty() ? tr("Suggestions") : tr("Choose a fault to see its suggestions."));
        return;
    }
    marks->setHighlight(finding->line, finding->position);
    // Scrolls the marks so the finding's cell is in view with a 40-pixel margin.
    marksArea->ensureVisible(marks->cellRect(finding->line, std::max(1, finding->position)).center().x(),
                             marks->cellRect(finding->line, finding->position).center().y(), 40, 40);
    // A note needs no suggestions, so no second check runs for it.
    if (!isFault(finding->kind)) {
        suggestionsHeading->setText(tr("A note: nothing to mend."));
        return;
    }
    const verse::Report &full = withSuggestions();
    // The finding belongs to shown, so its match in the fuller report is found by line, position
    // and kind; the first match is used.
    const auto same = std::find_if(full.faults.begin(), full.faults.end(), [finding](const verse::Finding &each) {
        return each.line == finding->line && each.position == finding->position && each.kind == finding->kind;
    });
    if (same == full.faults.end() || same->suggestions.empty()) {
        suggestionsHeading->setText(tr("No word of the lexicon fits here."));
        return;
    }
    for (const std::string &word : same->suggestions)
        suggestions->addItem(QString::fromStdString(word));
    suggestionsHeading->setText(tr("Double-click or press Enter on a word to put it in (Ctrl+Z takes it back):"));
}

void CheckPane::putSuggestion(QListWidgetItem *item)
{
    if (!item || !lexicon)
        return;
    const QString word = item->text();
    // The fault's place is in the text as it was checked: a change still waiting for its check
    // is checked first, and the same fault found again (or nothing is put in).
    if (typingPause->isActive())
        check();
    const verse::Finding *finding = currentFinding();
    // A check here may have dropped or moved the chosen fault; nothing is put in if it is gone.
    if (!finding || finding->line < 1 || finding->line > static_cast<int>(shown.lines.size()))
        return;
    const verse::Line &line = shown.lines[static_cast<std::size_t>(finding->line - 1)];
    // Position 0 stands for the line's last character.
    const int position = finding->position == 0 ? static_cast<int>(line.marks.size()) : finding->position;
    // wordAt gives the byte span of the word, as long as the suggestion in code points, at that
    // position in checkedText. Without one, nothing is put in.
    const std::optional<TextSpan> span =
        wordAt(checkedText, line, position, static_cast<std::size_t>(word.toUcs4().size()), *lexicon);
    if (!span)
        return;
    const QString replaced = QString::fromStdString(checkedText.substr(span->begin, span->end - span->begin));
    QTextCursor cursor(editor->document());
    cursor.setPosition(characterIndex(checkedText, span->begin));
    cursor.setPosition(characterIndex(checkedText, span->end), QTextCursor::KeepAnchor);
    // insertText makes the replacement one edit, so Ctrl+Z undoes it at once.
    cursor.insertText(word);
    editor->setTextCursor(cursor);
    emit message(tr("Put %1 in place of %2 (Ctrl+Z in the text takes it back).").arg(word, replaced));
    // The fault places no longer match the text. check() also stops the timer that the insertion's
    // textChanged started.
    check();
}

// A click on a character in the marks chooses its first fault (or note) and puts the text's
// cursor on it.
void CheckPane::chooseAt(int line, int position)
{
    int chosen = -1;
    for (int row = 0; row < findings->count() && chosen < 0; ++row) {
        const verse::Finding *finding = findingOf(findings->item(row));
        // Rows run faults before notes, so a fault wins. A finding at position 0 matches any
        // character of its line.
        if (finding && finding->line == line && (finding->position == position || finding->position == 0))
            chosen = row;
    }
    // Row -1 clears the choice, and the showFinding that follows clears the highlight. That is why
    // the clicked cell is highlighted after.
    findings->setCurrentRow(chosen);
    if (chosen < 0)
        marks->setHighlight(line, position);
    showInText(line, position);
}

// The character chosen in the text, which takes the focus: the writer mends it there.
void CheckPane::showInText(int line, int position)
{
    // While a check is waiting, checkedText no longer matches the editor, so its spans would point
    // at the wrong characters.
    if (line < 1 || line > static_cast<int>(shown.lines.size()) || typingPause->isActive())
        return;
    const std::vector<TextSpan> spans = markSpans(checkedText, shown.lines[static_cast<std::size_t>(line - 1)]);
    if (position < 1 || position > static_cast<int>(spans.size()))
        return;
    const TextSpan &span = spans[static_cast<std::size_t>(position - 1)];
    QTextCursor cursor(editor->document());
    cursor.setPosition(characterIndex(checkedText, span.begin));
    cursor.setPosition(characterIndex(checkedText, span.end), QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    editor->setFocus(Qt::OtherFocusReason);
}

void CheckPane::retranslate()
{
    // The texts must be in the same order as FormNames, index by index, since each item pairs the
    // two.
    const QStringList formTexts{tr("Auto"), tr("五绝"), tr("七绝"), tr("五律"), tr("七律"), tr("排律"), tr("Free"), tr("词")};
    // The index is kept across the rebuild. On the first call it is -1 and becomes 0. The blocker
    // keeps the rebuild from checking and saving.
    const int current = form->currentIndex();
    {
        const QSignalBlocker quiet(form);
        form->clear();
        for (int i = 0; i < formTexts.size(); ++i)
            form->addItem(formTexts[i], QString::fromUtf8(FormNames[i]));
        form->setCurrentIndex(std::max(0, current));
    }
    form->setToolTip(tr("The form to check against; Auto finds a regulated form from the lines' count and length "
                        "and reads anything else as free verse"));
    form->setAccessibleName(tr("Form"));
    scheme->setToolTip(tr("The rhyme book or scheme the poem is checked by: 平水韵 for regulated verse, a modern "
                          "scheme for 新诗 and lyrics"));
    scheme->setAccessibleName(tr("Scheme for checking"));
    summary->setAccessibleName(tr("Form found"));
    editor->setPlaceholderText(tr("Type or paste a poem here; it is checked as you type."));
    editor->setToolTip(tr("The poem: one 句 a line, or lines split by ，。？！；"));
    editor->setAccessibleName(tr("Poem"));
    marks->setToolTip(QString());
    marks->setAccessibleName(tr("平仄 marks"));
    marks->retranslate();
    findings->setToolTip(tr("Faults, then notes; choose a fault to see its suggestions"));
    findings->setAccessibleName(tr("Faults and notes"));
    suggestions->setToolTip(tr("Words that fit the place: double-click or Enter puts one in the text"));
    suggestions->setAccessibleName(tr("Suggestions"));
    // Rewrites the list and the summary in the new language from shown, without a new check.
    showReport();
}
