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
#include <QSettings>

namespace {

const char *const kSettingsKey = "choices/words";

}  // namespace

ChoiceList::ChoiceList(QSettings *settings, QWidget *parent)
    : QWidget(parent), settings(settings)
{
    list = new QListWidget(this);
    list->setObjectName("choices");
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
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

    auto *deleteKey = new QAction(list);
    deleteKey->setShortcuts({QKeySequence::Delete, QKeySequence(Qt::Key_Backspace)});
    deleteKey->setShortcutContext(Qt::WidgetShortcut);
    connect(deleteKey, &QAction::triggered, this, &ChoiceList::removeChosen);
    list->addAction(deleteKey);
    auto *copyKey = new QAction(list);
    copyKey->setShortcut(QKeySequence::Copy);
    copyKey->setShortcutContext(Qt::WidgetShortcut);
    connect(copyKey, &QAction::triggered, this, &ChoiceList::copy);
    list->addAction(copyKey);

    list->addItems(settings->value(kSettingsKey).toStringList());
    retranslate();
    enableButtons();
}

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

QStringList ChoiceList::words() const
{
    QStringList result;
    for (int row = 0; row < list->count(); ++row)
        result << list->item(row)->text();
    return result;
}

int ChoiceList::add(const QStringList &words)
{
    QStringList present = this->words();
    int added = 0;
    for (const QString &word : words) {
        if (present.contains(word))
            continue;
        list->addItem(word);
        present << word;
        ++added;
    }
    if (added > 0) {
        list->scrollToBottom();
        remember();
    }
    enableButtons();
    return added;
}

void ChoiceList::copy()
{
    const QStringList all = words();
    if (all.isEmpty()) {
        emit message(tr("The 选词 list is empty: add words with Space or a middle click first."));
        return;
    }
    QGuiApplication::clipboard()->setText(all.join(u'\n'));
    emit message(tr("Copied the %n word(s) of the 选词 list to the clipboard.", nullptr, static_cast<int>(all.size())));
}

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
    const QList<QListWidgetItem *> chosen = list->selectedItems();
    for (QListWidgetItem *item : chosen)
        delete item;
    if (!chosen.isEmpty())
        remember();
    enableButtons();
}

void ChoiceList::clearAll()
{
    list->clear();
    remember();
    enableButtons();
}

void ChoiceList::remember()
{
    settings->setValue(kSettingsKey, words());
}

void ChoiceList::enableButtons()
{
    const bool any = list->count() > 0;
    copyButton->setEnabled(any);
    saveButton->setEnabled(any);
    clearButton->setEnabled(any);
    removeButton->setEnabled(!list->selectedItems().isEmpty());
}
