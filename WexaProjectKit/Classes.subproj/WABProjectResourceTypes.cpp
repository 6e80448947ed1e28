#include "WABProjectResourceTypes.h"

#include "WCKPerson.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"

const QList<WABProjectResourceKind> &WABProjectResourceKinds()
{
    static const QList<WABProjectResourceKind> kinds {
        { WABResourceTypeContact, QStringLiteral("Contact"), QStringLiteral("contacts"),
            QStringLiteral("Contact") },
        { WABResourceTypeTask, QStringLiteral("Todo"), QStringLiteral("tasks"), QStringLiteral("Task") },
        { WABResourceTypeEvent, QStringLiteral("Event"), QStringLiteral("events"), QStringLiteral("Event") },
        { WABResourceTypeFile, QStringLiteral("File"), QStringLiteral("files"), QStringLiteral("File") },
        { WABResourceTypeNote, QStringLiteral("Note"), QStringLiteral("notes"), QStringLiteral("Notes") },
        { WABResourceTypeProject, QStringLiteral("Project"), QStringLiteral("projects"), QString() },
        { WABResourceTypeChat, QStringLiteral("Chat"), QStringLiteral("communications"),
            QStringLiteral("Communication") },
        { WABResourceTypeEmail, QStringLiteral("Email"), QStringLiteral("communications"),
            QStringLiteral("Communication") },
        { WABResourceTypeFax, QStringLiteral("Fax"), QStringLiteral("communications"),
            QStringLiteral("Communication") },
        { WABResourceTypeCommunicationDocument, QStringLiteral("Document"), QStringLiteral("communications"),
            QStringLiteral("Communication") },
        { WABResourceTypeCall, QStringLiteral("Call"), QStringLiteral("communications"),
            QStringLiteral("Communication") },
        { WABResourceTypeSms, QStringLiteral("Sms"), QStringLiteral("communications"),
            QStringLiteral("Communication") },
        { WABResourceTypeScannedDocument, QStringLiteral("ScannedDocument"), QStringLiteral("documents"),
            QStringLiteral("Document") },
    };
    return kinds;
}

const WABProjectResourceKind *WABProjectResourceKindForCode(int code)
{
    for (const WABProjectResourceKind &kind : WABProjectResourceKinds()) {
        if (kind.code == code)
            return &kind;
    }
    return nullptr;
}

const WABProjectResourceKind *WABProjectResourceKindForRecordEntity(const QString &entityName)
{
    for (const WABProjectResourceKind &kind : WABProjectResourceKinds()) {
        if (kind.recordEntity == entityName)
            return &kind;
    }
    return nullptr;
}

int WABProjectResourceTypeForObject(const QVariant &object)
{
    if (object.metaType() == QMetaType::fromType<WCKPersonPtr>())
        return object.value<WCKPersonPtr>() ? int(WABResourceTypeContact) : int(WABResourceTypeUnknown);
    QString entityName;
    if (platform::ManagedObject *record = platform::managedObjectFromVariant(object)) {
        entityName = record->entity() ? record->entity()->name() : QString();
    } else if (object.metaType() == QMetaType::fromType<QString>()) {
        entityName = object.toString();
    } else {
        if (object.isValid())
            platform::log(
                QStringLiteral("WABProjectResourceTypeForObject() error: argument of unknown type:%1")
                    .arg(QString::fromLatin1(object.typeName())));
        return WABResourceTypeUnknown;
    }
    // A contact is known by its record, never by an entity name; scanned
    // documents have a step relationship but no type code of their own.
    const WABProjectResourceKind *kind = WABProjectResourceKindForRecordEntity(entityName);
    if (!kind || kind->code == WABResourceTypeContact || kind->code == WABResourceTypeScannedDocument)
        return WABResourceTypeUnknown;
    return kind->code;
}

QString WABStepRelationshipKeyForProjectResourceType(int code)
{
    if (const WABProjectResourceKind *kind = WABProjectResourceKindForCode(code))
        return kind->relationshipKey;
    // Any communication kind, even one without a row of its own.
    if (code >= WABResourceTypeCommunication && code <= WABResourceTypeSms)
        return QStringLiteral("communications");
    return {};
}
