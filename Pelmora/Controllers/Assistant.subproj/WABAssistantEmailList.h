#pragma once

#include <QList>
#include <QStringList>

// The user's own e-mail addresses as the assistant's "Me" step edits them.
class WABAssistantEmailList
{
public:
    QStringList addresses;

    // An address is accepted when it holds "@" and has 3 characters or more.
    static bool isAcceptable(const QString &text);
    // Appends an empty row to edit; false (the caller beeps) when the last
    // row is still empty.
    bool add();
    void removeRows(QList<int> rows);

    enum class Set { Replaced, RowRemoved, Unchanged, Refused };
    // The end of editing row: a text that is not acceptable is refused (the
    // editor stays); a new address replaces the row's; an address already
    // listed removes the edited row while a freshly added empty row waits at
    // the end (the edit leaves nothing new to keep), else nothing changes.
    Set setAddress(int row, const QString &text);
};
