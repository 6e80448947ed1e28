#pragma once

// The pairs of the import review in progress: every pair once, in the order
// added, and each imported contact's pairs. Imported contacts keep the order
// in which their first pair came, so every list of the review shows them
// the same way.

#include "WABImportData.h"

#include <QList>

class WABImportModel
{
public:
    static WABImportModel &sharedInstance();

    // A null pair does nothing.
    void addImportData(const WABImportDataPtr &data);
    void clearModel();
    const QList<WABImportDataPtr> &importDataArray() const { return m_pairs; }
    QList<WCKPersonPtr> listOfUniqueNewPerson() const;
    // The pairs of an imported contact; empty when it has none.
    QList<WABImportDataPtr> listOfDataWithNewPerson(const WCKPersonPtr &person) const;
    // Null when the index is outside that list.
    WABImportDataPtr dataWithNewPerson(const WCKPersonPtr &person, int index) const;
    // Whether one pair of the contact is decided anything but Keep Old.
    bool importStatusForNewPerson(const WCKPersonPtr &person) const;

    // What OK does with the decisions. Each imported contact is added once
    // (unmatched ones first, then those with a pair decided Keep New or Keep
    // Both, in the order of the pairs); each existing contact decided Keep New
    // is removed once; each pair decided Update merges into its existing
    // contact, unless that contact is removed by another pair.
    struct Outcome {
        QList<WCKPersonPtr> remove;
        QList<WABImportDataPtr> update;
        QList<WCKPersonPtr> add;
    };
    Outcome outcome(const QList<WCKPersonPtr> &unmatched) const;

private:
    QList<WABImportDataPtr> m_pairs;
    // Imported contacts in first-pair order, with their pairs.
    QList<QPair<WCKPersonPtr, QList<WABImportDataPtr>>> m_byNewPerson;
};
