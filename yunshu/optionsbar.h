#pragma once

#include "rhymes/query.h"

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

// The choices beside the search field: scheme, syllables to match, tone, length and the words'
// order (the scheme's own unless one is chosen), and whether the words left out by default
// (names of people and organisations, technical and species words) are kept. Each combo box carries its engine value in the items'
// data, so texts can be translated.
class OptionsBar : public QWidget
{
    Q_OBJECT

public:
    explicit OptionsBar(QWidget *parent = nullptr);

    rhymes::Query query() const;
    void setQuery(const rhymes::Query &query);
    void retranslate();

    // Whether the pattern field holds a pattern (or nothing); the query leaves out one that does not.
    bool patternValid() const;
    QString patternText() const;
    QString lengthText() const;  // the length as the menu says it
    bool toneMarksShown() const;
    void setToneMarksShown(bool shown);

    // The choices in the order Tab takes them, and the window's shortcuts to them.
    QList<QWidget *> focusChain() const;
    void focusChoice(int choice);  // 0 scheme, 1 syllables, 2 tone, 3 length
    void toggleNear();

signals:
    void changed();
    void toneMarksToggled(bool shown);

private:
    QComboBox *addChoice(const char *objectName);
    void enableNear();
    void nameSchemesOrder();

    QComboBox *scheme = nullptr;
    QComboBox *syllables = nullptr;
    QComboBox *tone = nullptr;
    QComboBox *length = nullptr;
    QComboBox *order = nullptr;     // the first item, of data -1, is the scheme's own order
    QCheckBox *allWords = nullptr;
    QLineEdit *pattern = nullptr;   // 平仄中 (or pzx) for each character of a match
    QCheckBox *toneMarks = nullptr; // a 平/仄 mark under each character of the answer
    QCheckBox *near = nullptr;      // 宽韵: the front and back nasals rhyme too
};
