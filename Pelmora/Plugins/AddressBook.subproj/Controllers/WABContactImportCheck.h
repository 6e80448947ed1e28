#pragma once

// The duplicate check of an import: which contacts of the book look like
// each new card, and the confirmation sheet that follows (add all, review
// the duplicates, cancel).

#include "WCKPerson.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class WABContactImportCheck
{
public:
    // Indexes the contacts already in the book once, for any number of cards.
    explicit WABContactImportCheck(const QList<WCKPersonPtr> &existing);

    // The contacts that look like the card: for a company card with an
    // organisation name, those of that organisation; else, when the card
    // has a first or a last name, those with the same last name and the
    // same first name (a name the card lacks must be lacking too); else none.
    QList<WCKPersonPtr> candidates(const WCKPerson &card) const;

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

private:
    static bool isCompany(const WCKPerson &person);
    static QString nameKey(const QString &last, const QString &first);

    QHash<QString, QList<WCKPersonPtr>> m_byOrganization;
    QHash<QString, QList<WCKPersonPtr>> m_byName;
};
