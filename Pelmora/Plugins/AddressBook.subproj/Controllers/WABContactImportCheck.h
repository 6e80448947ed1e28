#pragma once

// The duplicate check of an import: which contacts of the book look like
// each new card, and the confirmation sheet that follows (add all, review
// the duplicates, cancel).

#include "WCKPerson.h"

#include <QList>
#include <QString>
#include <QStringList>

class WABContactImportCheck
{
public:
    // For each card, the contacts of the book that look like it, in the
    // book's order: for a company card with an organisation name, those of
    // that organisation; else, when the card has a first or a last name,
    // those with the same last name and the same first name (a name the
    // card lacks must be lacking too); else none. A null card has none.
    // The cards are indexed and the book is read once, whatever the number
    // of cards: a book is far larger than an import.
    static QList<QList<WCKPersonPtr>> candidates(const QList<WCKPersonPtr> &existing, const QList<WCKPersonPtr> &cards);

    // The confirmation sheet of cards new cards of which duplicates have
    // candidates. Without duplicates: OK (add) and Cancel; with some: Add,
    // "Review Importing..." and Cancel.
    struct Sheet
    {
        QString title;
        QString message;
        QStringList buttons;
        bool offersReview = false;
    };
    static Sheet sheet(int cards, int duplicates);
    // The buttons' places in Sheet::buttons.
    enum Answer { AddAll = 0, Review = 1 };
};
