#pragma once

class QAccessibleInterface;
class QObject;
class QString;
class QWidget;

// What screen readers see of the answer view: a list whose items are the headings and the
// words, with the words' pinyin as their description. Qt describes only its own item views.
QAccessibleInterface *answerAccessibleFactory(const QString &className, QObject *object);
// After the model was reset: the old items are gone.
void forgetAnswerItems(QWidget *view);
// The cursor moved to row: screen readers read that item.
void announceAnswerItem(QWidget *view, int row);
