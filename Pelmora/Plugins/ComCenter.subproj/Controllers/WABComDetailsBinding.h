#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class WCMKCoreRecord;
class WCMKDetailsView;

// Binds the rows of the communication inspector to one record: the common
// rows for every kind, the rows of the record's kind shown and bound, the
// rows of the other kinds hidden. Text fields, notes, dates and durations
// write back into the record while the inspector edits; pop-ups write the
// chosen item's value.
namespace WABComDetailsBinding {

enum class Kind { Email, Call, Fax, Chat, Document, Sms, Other };
Kind kindOf(const WCMKCoreRecord *record);

// The inspector's row keys that belong to one kind only; a key of the list
// of `kind` is shown, the others are hidden.
QStringList rowKeysOfKind(Kind kind);
QStringList allKindRowKeys();

// The sender row's text: the contact's name with the address in
// parentheses when a known contact owns the sender's address; otherwise the
// address (empty for none).
QString senderText(const QVariant &sender);
// The unique id of the known contact owning the sender's address (the
// smallest when several do), empty when none does.
QString senderContactId(const QVariant &sender);
// A file object's name (the last component of its "path").
QString fileName(const QVariant &file);

// Where the inspector is shown: a record's card takes the texts of an empty
// comment ("Comments") and of an empty modification date ("no date") from
// the communication library's table, the details pane from the program's.
enum class Place { DetailsPane, Card };

// A bound record shows from its first row. In a card the direction
// pop-up is never enabled.
void bind(WCMKDetailsView *view, WCMKCoreRecord *record, Place place = Place::DetailsPane);
void unbind(WCMKDetailsView *view);
// Brings the inspector's rows back to the top.
void scrollToTop(WCMKDetailsView *view);

} // namespace WABComDetailsBinding
