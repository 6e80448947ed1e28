#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QUrl>

// One entry of the link store: the record it stands for (by the URI of its
// object ID, its unique id and its kind) and the entries of the records it is
// linked to. The link manager keeps linkedObjects symmetric.
class WABLinkedObject : public platform::ManagedObject
{
    Q_OBJECT

public:
    using platform::ManagedObject::ManagedObject;

    QString uri() const;
    void setUri(const QString &uri);
    void setUri(const QUrl &uri); // stored as its absolute string
    QString uniqueId() const;
    void setUniqueId(const QString &uniqueId);
    QVariant type() const; // 1 task, 8 communication, 16 event; nil for other kinds
    void setType(const QVariant &type);

    QList<WABLinkedObject *> linkedObjects() const;

    // An entry without a URI can never be resolved: it deletes itself (and
    // saves its context) on the next pass of the event loop. A save that
    // fails is shown to the user.
    void awakeFromFetch() override;
};
