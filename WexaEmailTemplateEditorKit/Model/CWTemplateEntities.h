#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QList>

class CWTemplate;

// A user-made group of templates ("TemplateGroup").
class CWTemplateGroup : public platform::ManagedObject
{
    Q_OBJECT
public:
    using ManagedObject::ManagedObject;

    QString name() const { return valueForKey(QStringLiteral("name")).toString(); }
    void setName(const QString &name) { setValueForKey(name, QStringLiteral("name")); }
    QString uniqueId() const { return valueForKey(QStringLiteral("uniqueId")).toString(); }
    void setUniqueId(const QString &id) { setValueForKey(id, QStringLiteral("uniqueId")); }
    QList<CWTemplate *> templates() const;
    void addTemplatesObject(CWTemplate *object);
    void removeTemplatesObject(CWTemplate *object);
};

// A file attached to every message made from a template ("BasicAttachment").
class CWBasicAttachment : public platform::ManagedObject
{
    Q_OBJECT
public:
    using ManagedObject::ManagedObject;

    QString path() const { return valueForKey(QStringLiteral("path")).toString(); }
    void setPath(const QString &path) { setValueForKey(path, QStringLiteral("path")); }
    bool embedded() const { return valueForKey(QStringLiteral("embedded")).toBool(); }
    void setEmbedded(bool embedded) { setValueForKey(embedded, QStringLiteral("embedded")); }
    CWTemplate *templateObject() const;
    void setTemplate(CWTemplate *object);
};

// Reserved entities: kept in the model so stores keep their shape.
class CWTextPart : public platform::ManagedObject
{
    Q_OBJECT
public:
    using ManagedObject::ManagedObject;
};

class CWEmailing : public platform::ManagedObject
{
    Q_OBJECT
public:
    using ManagedObject::ManagedObject;
};
