#include "sharedlist.h"

#include <QSettings>

#include <utility>

SharedList::SharedList(QSettings *settings, QString key)
    : settings(settings), key(std::move(key))
{
}

QStringList SharedList::read() const
{
    // What another window wrote since this one last looked is read in, not kept from before.
    settings->sync();
    return settings->value(key).toStringList();
}

void SharedList::change(Change change)
{
    changes.push_back(std::move(change));
}

QStringList SharedList::save()
{
    QStringList list = read();
    for (const Change &change : changes)
        change(list);
    changes.clear();
    settings->setValue(key, list);
    settings->sync();
    return list;
}
