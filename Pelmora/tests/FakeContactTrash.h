#pragma once

// Stands in for the program's contact trash, which callers reach only by
// class name: keeps the ids of the contacts it is handed and counts saves.

#include "WCKPerson.h"

#include <QObject>
#include <QStringList>

class FakeContactTrash : public QObject
{
    Q_OBJECT
public:
    QStringList trashed;
    int saves = 0;
    Q_INVOKABLE void trashContact(const WCKPersonPtr &person) { trashed << person->uniqueId(); }
    Q_INVOKABLE void saveToDisk() { ++saves; }
};
