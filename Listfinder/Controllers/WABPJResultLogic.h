#pragma once

// The decisions of the result list, apart from its widgets: columns and
// cell values, sorting, narrowing with the search field, the export files
// and the names of dragged vCard files.

#include "WCKPerson.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace WABPJResultLogic {

// Column identifiers (the contact properties they show), in table order.
QStringList columnIdentifiers();
QString columnTitle(const QString &identifier);
// Columns that cannot be hidden.
bool columnCanHide(const QString &identifier);
// The text of a cell (phone and e-mail: primary value; address: primary
// address on one line); empty when the contact has none.
QString cellText(const WCKPerson &person, const QString &identifier);

// The address column's order: by the one-line primary address
// (case-insensitive, in the user's locale), contacts without one last,
// equal ones by unique id. 0 for any other property.
int WABPJPersonCompareABAddressProperty(const WCKPerson &a, const WCKPerson &b, const QString &property);
// Sorts ascending by the column, then reverses when descending.
void sortContacts(QList<WCKPersonPtr> &contacts, const QString &identifier, bool descending);
// The kept sort order: "Descending" in the stored name means descending.
bool descendingFromStoredOrder(const QString &stored);
QString storedOrderName(bool descending);

struct NarrowInput
{
    QList<WCKPersonPtr> all;        // the search's results
    QList<WCKPersonPtr> displayed;  // what the table shows now
    QString previousSearch;         // the entry's stored search text
    QString text;                   // the search field's text
    bool allWords = true;
    bool caseSensitive = false;
};
struct NarrowResult
{
    QList<WCKPersonPtr> displayed;
    QString storedSearch;
};
// Words are split at runs of white space and empty words are skipped.
NarrowResult narrow(const NarrowInput &input);

// vCard text of the contacts, one after the other.
QString vCardText(const QList<WCKPersonPtr> &contacts, bool withNotes);
// Delimited text (tab or comma) of the contacts: the address book's delimited
// export, its template's columns.
QString delimitedText(const QList<WCKPersonPtr> &contacts, const QString &separator);
// Writes text atomically in UTF-8; the error is set on failure.
bool writeText(const QString &path, const QString &text, QString *error = nullptr);

// The base names (without ".vcf") of the files a drag makes, one per
// contact: the organization for a company, else the full name, "/" made
// "-", lower-cased, "&" made a blank; a name already used in this drag
// gets "_1", "_2" and so on. Names that would not be a plain file name
// are made safe.
QStringList dragFileNames(const QList<WCKPersonPtr> &contacts);

} // namespace WABPJResultLogic
