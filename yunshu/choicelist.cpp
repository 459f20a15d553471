/*
 * Shows the kept words in a list widget with copy, save, remove and clear buttons, backed by a
 * SharedList built from the settings under one key. The constructor fills the list from
 * saved.read(). add, removeChosen and clearAll change the widget first, then apply the same change
 * to saved through change() and call remember, which hands what saved.save() returns to showWords.
 * enableButtons runs after every change and on every selection change. Outcomes reach the window
 * only through the message signal, never through a dialog.
 */
#include "choicelist.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// The key that the constructor gives to SharedList; every window built on the same settings uses
// it.
const char *const kSettingsKey = "choices/words";

}  // namespace

// saved is built in the initializer list from settings, before any widget exists, so the body can
// fill the list from it at its end.
ChoiceList::ChoiceList(QSettings *settings, QWidget *parent)
    : QWidget(parent), saved(settings, QString::fromLatin1(kSettingsKey))
{
    list = new QListWidget(this);
    list->setObjectName("choices");
    // Several rows may be chosen at once, so removeChosen has to gather them from selection
    // ranges.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Measuring tens of thousands of words at once froze the window: they are laid out a batch
    // at a time between events.
    list->setLayoutMode(QListView::Batched);
    // The buttons start without text; retranslate gives them their words and tool tips. The object
    // names do not depend on the language.
    copyButton = new QPushButton(this);
    copyButton->setObjectName("copyChoices");
    saveButton = new QPushButton(this);
    saveButton->setObjectName("saveChoices");
    removeButton = new QPushButton(this);
    removeButton->setObjectName("removeChoices");
    clearButton = new QPushButton(this);
    clearButton->setObjectName("clearChoices");

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The list spans both columns of row 0, and the four buttons fill a two-by-two grid below it.
    layout->addWidget(list, 0, 0, 1, 2);
    layout->addWidget(copyButton, 1, 0);
    layout->addWidget(saveButton, 1, 1);
    layout->addWidget(removeButton, 2, 0);
    layout->addWidget(clearButton, 2, 1);

    connect(copyButton, &QPushButton::clicked, this, &ChoiceList::copy);
    connect(saveButton, &QPushButton::clicked, this, &ChoiceList::save);
    connect(removeButton, &QPushButton::clicked, this, &ChoiceList::removeChosen);
    connect(clearButton, &QPushButton::clicked, this, &ChoiceList::clearAll);
    connect(list, &QListWidget::itemSelectionChanged, this, &ChoiceList::enableButtons);

    // With WidgetShortcut, Delete and Backspace act only while the list has focus, so other
    // widgets keep those keys.
    auto *deleteKey = new QAction(list);
    deleteKey->setShortcuts({QKeySequence::Delete, QKeySequence(Qt::Key_Backspace)});
    deleteKey->setShortcutContext(Qt::WidgetShortcut);
    connect(deleteKey, &QAction::triggered, this, &ChoiceList::removeChosen);
    list->addAction(deleteKey);
    // Ctrl+C on the list calls copy, which takes the whole list and not just the selected rows.
    auto *copyKey = new QAction(list);
    copyKey->setShortcut(QKeySequence::Copy);
    copyKey->setShortcutContext(Qt::WidgetShortcut);
    connect(copyKey, &QAction::triggered, this, &ChoiceList::copy);
    list->addAction(copyKey);

    // Filled before enableButtons runs, so the buttons start out matching the saved words.
    list->addItems(saved.read());
    retranslate();
    enableButtons();
}

// Sets every string the user sees. It is public so that it can run again after the constructor's
// call.
void ChoiceList::retranslate()
{
    list->setAccessibleName(tr("选词 list"));
    list->setToolTip(tr("Words kept aside: Space, a middle click or the context menu in the answer adds the chosen "
                        "ones; Delete removes them. The list is kept when the window closes."));
    copyButton->setText(tr("Copy"));
    copyButton->setToolTip(tr("Copy the whole list to the clipboard, one word a line"));
    saveButton->setText(tr("Save…"));
    saveButton->setToolTip(tr("Save the list as a text file, one word a line"));
    removeButton->setText(tr("Remove"));
    removeButton->setToolTip(tr("Take the chosen words off the list (Delete)"));
    clearButton->setText(tr("Clear"));
    clearButton->setToolTip(tr("Empty the list"));
}

// Reads the texts back from the widget row by row, so the shown rows are the source, not saved. An
// empty list gives an empty QStringList.
QStringList ChoiceList::words() const
{
    QStringList result;
    for (int row = 0; row < list->count(); ++row)
        result << list->item(row)->text();
    return result;
}

namespace {

// The words of more that list lacks, at its end, each once.
void appendMissing(QStringList &list, const QStringList &more)
{
    // A set, not a search of the list: a whole answer of tens of thousands of words is added
    // at once.
    QSet<QString> present(list.cbegin(), list.cend());
    // With list [a, b] and more [b, c, c], present starts as {a, b}. b is skipped, and the first c
    // is appended and added to present, so the second c is skipped too. list becomes [a, b, c].
    for (const QString &word : more) {
        if (!present.contains(word)) {
            present.insert(word);
            list << word;
        }
    }
}

}  // namespace

// First removes repeats among the words themselves by calling appendMissing on an empty list, then
// drops the words already shown. For example, shown [x] and words [y, x, y] give fresh [y], and
// the result is 1. An empty input, or one of only known words, changes nothing and returns 0.
int ChoiceList::add(const QStringList &words)
{
    QStringList fresh;
    appendMissing(fresh, words);
    const QStringList present = this->words();
    const QSet<QString> known(present.cbegin(), present.cend());
    fresh.removeIf([&known](const QString &word) { return known.contains(word); });
    if (!fresh.isEmpty()) {
        // One insertion, one layout, however many words.
        list->addItems(fresh);
        // appendMissing appends to the kept list only the words it lacks, so a word that another
        // window already kept is not doubled.
        saved.change([fresh](QStringList &kept) { appendMissing(kept, fresh); });
        remember();
        // The new words are at the end, so scrolling to the bottom brings them into view.
        list->scrollToBottom();
    }
    enableButtons();
    return static_cast<int>(fresh.size());
}

void ChoiceList::copy()
{
    const QStringList all = words();
    if (all.isEmpty()) {
        emit message(tr("The 选词 list is empty: add words with Space or a middle click first."));
        return;
    }
    // The words are joined by newlines with none after the last, unlike saveTo, which ends every
    // word with one.
    QGuiApplication::clipboard()->setText(all.join(u'\n'));
    emit message(tr("Copied the %n word(s) of the 选词 list to the clipboard.", nullptr, static_cast<int>(all.size())));
}

// An empty list writes an empty file. If open fails, or the write is short, or commit fails, the
// checks stop at that step and file.errorString() is put in *error. That pointer is only
// dereferenced on failure, but it must then be valid.
bool ChoiceList::saveTo(const QString &path, QString *error) const
{
    // QSaveFile writes beside the target and renames: a failed save leaves the old file whole.
    QSaveFile file(path);
    QByteArray text;
    for (const QString &word : words())
        text += word.toUtf8() + '\n';
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

void ChoiceList::save()
{
    // An empty path means the dialog was cancelled. The suggested name is the translated file name
    // in the home folder.
    const QString path = QFileDialog::getSaveFileName(this, tr("Save the 选词 list"),
                                                      QDir::home().filePath(tr("选词.txt")),
                                                      tr("Text files (*.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    QString error;
    if (saveTo(path, &error))
        emit message(tr("Saved %n word(s) to %1.", nullptr, list->count()).arg(QDir::toNativeSeparators(path)));
    else
        emit message(tr("Cannot save the 选词 list to %1: %2. Choose another folder or name.")
                         .arg(QDir::toNativeSeparators(path), error));
}

void ChoiceList::removeChosen()
{
    // Selection ranges can overlap and come in any order, so the rows are gathered, sorted and
    // made unique first.
    std::vector<int> rows;
    for (const QItemSelectionRange &range : list->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // The texts are read before any row goes, while the row numbers still point at them.
    QStringList removed;
    for (const int row : rows)
        removed << list->item(row)->text();
    // A run of rows at a time, from the last: item by item, a whole list of thousands took
    // minutes.
    for (auto end = rows.end(); end != rows.begin();) {
        auto start = end - 1;
        while (start != rows.begin() && *(start - 1) == *start - 1)
            --start;
        list->model()->removeRows(*start, static_cast<int>(end - start));
        end = start;
    }
    // With nothing selected, forget is skipped, so saved is not rewritten.
    if (!removed.isEmpty())
        forget(removed);
    enableButtons();
}

void ChoiceList::clearAll()
{
    // The words are read before clear so that forget removes exactly these from saved.
    const QStringList removed = words();
    list->clear();
    forget(removed);
    enableButtons();
}

// Only the words this window took off: a word another window added meanwhile stays.
void ChoiceList::forget(const QStringList &removed)
{
    // removed is copied into the lambda. The set turns each test of a kept word into a hash
    // lookup.
    saved.change([removed](QStringList &kept) {
        const QSet<QString> gone(removed.cbegin(), removed.cend());
        kept.removeIf([&gone](const QString &word) { return gone.contains(word); });
    });
    remember();
}

// Saved at once, so that nothing is lost without a clean close; the list then shows what
// another window added or took off too.
void ChoiceList::remember()
{
    showWords(saved.save());
}

void ChoiceList::showWords(const QStringList &words)
{
    // The widget is rebuilt only when saved's words differ from the shown ones, order included. An
    // unchanged list keeps its rows, selection and scroll.
    if (words == this->words())
        return;
    list->clear();
    list->addItems(words);
}

// Copy, Save and Clear need at least one row; Remove needs a selected one.
void ChoiceList::enableButtons()
{
    const bool any = list->count() > 0;
    copyButton->setEnabled(any);
    saveButton->setEnabled(any);
    clearButton->setEnabled(any);
    removeButton->setEnabled(!list->selectedItems().isEmpty());
}
