#pragma once

#include <QString>

// An exclusive advisory lock on a folder itself: two windows working in one folder take
// turns with its data.txt and SearchAnswer.txt, and no lock file appears beside the
// user's table. Programs that take no such lock are not held back by it.
class FolderLock
{
public:
    enum class Outcome { Locked, Busy, Failed };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Takes the lock without waiting: Busy while someone else holds it, Failed when the
    // folder cannot be opened or locked at all (reason() then says why).
    Outcome tryLock(const QString &folder);
    void unlock();
    bool isLocked() const;
    QString reason() const { return failure; }

private:
#ifdef _WIN32
    void *handle = nullptr;
#else
    int descriptor = -1;
#endif
    QString failure;
};
