#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// Resource type codes of the records a step can concern.
enum WABProjectResourceType : int {
    WABResourceTypeUnknown = -1,
    WABResourceTypeContact = 1,
    WABResourceTypeTask = 2,
    WABResourceTypeEvent = 4,
    WABResourceTypeFile = 8,
    WABResourceTypeNote = 16,
    WABResourceTypeProject = 32,
    // Communications: 64 plus the bit of their kind.
    WABResourceTypeCommunication = 64,
    WABResourceTypeChat = 65,
    WABResourceTypeEmail = 66,
    WABResourceTypeFax = 68,
    WABResourceTypeCommunicationDocument = 72,
    WABResourceTypeCall = 80,
    WABResourceTypeSms = 96,
    WABResourceTypeScannedDocument = 128,
};

// One row of the one table that ties a kind of record to its type code, the
// step relationship that holds it and the resource entity stored for it.
struct WABProjectResourceKind
{
    int code;
    QString recordEntity; // entity (or kind) name of the record itself
    QString relationshipKey; // the step's relationship; empty when steps hold none
    QString resourceEntity; // the entity of the resource stored
};

const QList<WABProjectResourceKind> &WABProjectResourceKinds();
// The row of a code, or of the entity name of a record; nullptr when none.
const WABProjectResourceKind *WABProjectResourceKindForCode(int code);
const WABProjectResourceKind *WABProjectResourceKindForRecordEntity(const QString &entityName);

// The code of a record: a contact (WCKPersonPtr) gives 1, a managed object the
// code of its entity, a string is read as an entity name. Anything else,
// nil included, answers WABResourceTypeUnknown.
int WABProjectResourceTypeForObject(const QVariant &object);
// The step relationship key of a code; a null string when steps hold none.
QString WABStepRelationshipKeyForProjectResourceType(int code);
