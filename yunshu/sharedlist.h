#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QSettings;

// A list in the settings file that several windows change at once, as two yunshu processes on
// one file do. Each window keeps the changes it made since it last saved, and saving makes them
// to the list as the file holds it then: no window writes its whole list over another's changes.
class SharedList
{
public:
    using Change = std::function<void(QStringList &)>;

    // settings is the caller's and must outlive the list.
    SharedList(QSettings *settings, QString key);

    // The list as the file holds it now.
    QStringList read() const;
    // Kept until the next save; the caller makes the change to its own copy itself.
    void change(Change change);
    // Makes the changes kept since the last save to the file's list, writes it and returns it.
    QStringList save();

private:
    QSettings *settings;
    QString key;
    std::vector<Change> changes;
};
