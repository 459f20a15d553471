#pragma once

#include "verse/tunes.h"

#include <QString>
#include <QTextBrowser>

// A tune of the 词谱 as a page to write to: its names, and each form with its lines' 平/仄/中 and
// rhyme marks beside the book's example, and a link to write to the form.
QString tunePageHtml(const verse::Tune &tune);

// A form as a text to write over: the tune's name on a line of its own (the title the checker
// takes the tune from), then one 句 a line, each position ○ 平, ● 仄 or ⊙ either, a 读 as 、, a
// 句 ending in ， and a rhyme in 。, as the 词谱 books draw a pattern.
QString tuneTemplate(const verse::Tune &tune, const verse::TuneForm &form);

class TunePage : public QTextBrowser
{
    Q_OBJECT

public:
    explicit TunePage(QWidget *parent = nullptr);

    void showTune(const verse::Tune *tune);

signals:
    // "Write to this tune" (按此调填词) was clicked under a form of the tune shown.
    void writeRequested(const verse::Tune *tune, int form);

private:
    const verse::Tune *shown = nullptr;
};
