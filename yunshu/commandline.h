#pragma once

#include <QString>

class QCoreApplication;

struct StartOptions
{
    QString lexicon;  // --lexicon FILE, else the shipped lexicon beside the program
    QString input;    // the words given after the options, searched at once
};

// Reads the application's arguments; answers --help and --version and ends the program there.
StartOptions startOptions(const QCoreApplication &application);

// True when the program's arguments ask for --help or --version, which need no display:
// main answers those from a console application, before a window's would look for one.
bool asksForHelpOrVersion(int argc, char *argv[]);
