#pragma once

#include "rhymes/query.h"
#include "rhymes/scheme.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QSettings;

// What the window keeps between runs. Options are stored by their engine names ("tongyun",
// "last"), so a settings file stays readable and survives a reordering of the menus.
struct RememberedState
{
    QByteArray geometry;
    rhymes::Query options;
    QStringList history;
    bool toneMarks = false;
};

// Where the history is kept; the windows save it as a SharedList.
inline constexpr char HistoryKey[] = "history/inputs";

// What the 格律检查 pane keeps: its text, and its form and scheme by their names ("auto", "七律";
// "pingshui"). A writer of regulated verse counts by 平水韵, whatever the rhyme book's own menu says.
struct RememberedCheck
{
    QString text;
    QString form = QStringLiteral("auto");
    rhymes::Scheme scheme = rhymes::Scheme::Pingshui;
};

RememberedState readRemembered(QSettings &settings);
void writeRemembered(QSettings &settings, const RememberedState &state);
RememberedCheck readRememberedCheck(QSettings &settings);
void writeRememberedCheck(QSettings &settings, const RememberedCheck &check);
// Why the settings files cannot be read safely (not a regular file, or far too large), naming
// the file; empty when they can or when there are none yet.
QString unreadableSettings();
