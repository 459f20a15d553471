#pragma once

#include <QStringList>

// The last inputs, most recent first, each once, at most 20.
class History
{
public:
    static constexpr int Capacity = 20;

    explicit History(QStringList inputs = {});
    // Puts input first; true when that changed the list. Blank inputs are not kept.
    bool add(const QString &input);
    const QStringList &inputs() const { return kept; }

private:
    QStringList kept;
};
