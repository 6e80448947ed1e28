#pragma once

#include <QString>

// What tells one sharing plug-in's records from another's on the wire: the
// plural noun of its records ("Events", "Tasks") in the change-set keys and
// the count calls, the noun of its remote store ("EventManager",
// "TodoManager") in the metadata keys and the TXT record, and the archive
// type of its change sets.
struct WABSHRecordKind
{
    QString recordNoun;
    QString managerNoun;
    QString modificationType;
    // Whether a change set exactly as old as the confirmation age already
    // counts as unconfirmed (tasks and contacts), or only an older one does
    // (events).
    bool unconfirmedAtConfirmationAge = true;
};
