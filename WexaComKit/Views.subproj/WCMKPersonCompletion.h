#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The completion of a person row: candidate people found by name or by
// address, turned into titles "name (address)" or "address (name)", each
// standing for one person and one of the person's addresses.
namespace WCMKPersonCompletion {

struct Candidate
{
    QVariant person;       // the contact, as the row keeps it
    QString fullName;      // its full display name
    QString searchValue;   // its value of the searched name property
    QStringList emails;    // its e-mail addresses, in order
};

struct Entry
{
    QString title;
    QVariant person;
    QString address;
};

// The entries for a typed text. Found by name: every address of every
// candidate whose searched name is not exactly the text; found by address:
// the candidate's addresses that begin with the text (case respected). Equal
// titles keep the last entry; the list is sorted by title, localized and
// case-blind.
QList<Entry> entries(const QString &typed, const QList<Candidate> &candidates, bool byAddress);
// "%@ (%@)" filled with the two texts.
QString title(const QString &first, const QString &second);
// Whether the list opens for that many entries: only for two or more.
inline bool opensList(qsizetype count) { return count >= 2; }

} // namespace WCMKPersonCompletion
