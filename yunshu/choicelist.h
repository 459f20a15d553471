#pragma once

#include "sharedlist.h"

#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;
class QSettings;

// The 选词 list: words the writer keeps aside while she searches on. It can be copied, saved as a
// text file, and is kept with the settings, so nothing chosen is lost when the window closes; two
// windows open at once keep each other's words.
class ChoiceList : public QWidget
{
    Q_OBJECT

public:
    // settings is the caller's; it must outlive the list, which writes every change to it.
    explicit ChoiceList(QSettings *settings, QWidget *parent = nullptr);

    QStringList words() const;
    // Adds the words not on the list yet, at its end, all at once however many; returns how many
    // were new.
    int add(const QStringList &words);
    // Writes the words, one a line, in UTF-8; false with the reason in error if it cannot.
    bool saveTo(const QString &path, QString *error) const;
    void retranslate();

signals:
    // What happened, for the status bar.
    void message(const QString &text);

private:
    void copy();
    void save();
    void removeChosen();
    void clearAll();
    void forget(const QStringList &removed);
    void remember();
    void showWords(const QStringList &words);
    void enableButtons();

    SharedList saved;
    QListWidget *list = nullptr;
    QPushButton *copyButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *removeButton = nullptr;
    QPushButton *clearButton = nullptr;
};
