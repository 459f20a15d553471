#include "history.h"

History::History(QStringList inputs)
{
    // A settings file edited by hand may hold blanks, repeats or more than fit.
    for (auto input = inputs.crbegin(); input != inputs.crend(); ++input)
        add(*input);
}

bool History::add(const QString &input)
{
    const QString trimmed = input.trimmed();
    if (trimmed.isEmpty() || (!kept.isEmpty() && kept.first() == trimmed))
        return false;
    kept.removeAll(trimmed);
    kept.prepend(trimmed);
    while (kept.size() > Capacity)
        kept.removeLast();
    return true;
}
