#pragma once

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QMainWindow>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <optional>

// Does `start`, which should open the search dialog, and answers that dialog with the term,
// or cancels it for none; false when no dialog came up.
inline bool answerSearchDialog(QObject *context, const std::function<void()> &start,
                               const std::optional<QString> &term,
                               const std::function<void(QInputDialog *)> &inspect = {})
{
    bool answered = false;
    QTimer answer;  // local, so it cannot answer a later search's dialog
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, context, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (inspect)
            inspect(dialog);
        answered = true;
        if (term) {
            dialog->setTextValue(*term);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    answer.start(0);
    start();
    return answered;
}

// Starts a search from the window's first toolbar button and answers its dialog.
inline bool searchFromWindow(QMainWindow *window, const std::optional<QString> &term,
                             const std::function<void(QInputDialog *)> &inspect = {})
{
    return answerSearchDialog(
        window, [window] { window->findChild<QToolBar *>("mainToolBar")->actions().at(0)->trigger(); }, term,
        inspect);
}
