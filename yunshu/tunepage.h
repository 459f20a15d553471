#pragma once

#include "verse/tunes.h"

#include <QString>
#include <QTextBrowser>

// A tune of the 词谱 as a page to write to: its names, and each form with its lines' 平/仄/中 and
// rhyme marks beside the book's example.
QString tunePageHtml(const verse::Tune &tune);

class TunePage : public QTextBrowser
{
    Q_OBJECT

public:
    explicit TunePage(QWidget *parent = nullptr);

    void showTune(const verse::Tune *tune);
};
