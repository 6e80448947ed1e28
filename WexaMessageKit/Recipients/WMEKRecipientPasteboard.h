#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class QMimeData;

// The drag formats of recipients and contacts:
// - "WMEKRecipientsPasteBoard": an XML property list, an array of
//   {"emailAddress", "recipientPersonUID"} dictionaries;
// - "ABPeopleUIDsPboardType": an XML property list, an array of contact ids;
// - the contact list's own drag of contacts, of a group's or an enterprise
//   role's members: an XML property list of contact ids in the format
//   "application/x-ABPeopleUIDsPboardType";
// - "WABUIDPerson": the name of the view the contacts are dragged from,
//   resolved only when that view registered itself as a contact drag source
//   (its "draggedContacts" answers the contacts themselves).
inline const QString kWMEKRecipientsPasteBoard = QStringLiteral("WMEKRecipientsPasteBoard");
inline const QString kABPeopleUIDsPboardType = QStringLiteral("ABPeopleUIDsPboardType");
inline const QString kWABUIDPerson = QStringLiteral("WABUIDPerson");

// Registers the types (once).
void wmekRegisterPasteboardTypes();
QStringList wmekPersonDragTypes();

void wmekWriteRecipients(QMimeData *data, const QVariantList &dictionaries);
// Each entry a dictionary with a string "emailAddress" (required) and an
// optional string "recipientPersonUID"; anything else is skipped.
QVariantList wmekReadRecipients(const QMimeData *data);

// The contact ids a drag offers: those of the id lists, else those of the
// contacts the named drag source answers (when it is a known one).
QStringList wmekPersonIdsFromMimeData(const QMimeData *data);
// Makes a class known as a contact drag source.
void wmekRegisterContactDragSource(const QString &className);
