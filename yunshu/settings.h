#pragma once

#include "rhymes/query.h"

#include <QByteArray>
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

RememberedState readRemembered(QSettings &settings);
void writeRemembered(QSettings &settings, const RememberedState &state);
// Why the settings files cannot be read safely (not a regular file, or far too large), naming
// the file; empty when they can or when there are none yet.
QString unreadableSettings();
