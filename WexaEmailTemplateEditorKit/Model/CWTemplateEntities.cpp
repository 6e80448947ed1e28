#include "CWTemplateEntities.h"

#include "CWTemplate.h"

QList<CWTemplate *> CWTemplateGroup::templates() const
{
    QList<CWTemplate *> out;
    for (platform::ManagedObject *o : objectsForKey(QStringLiteral("templates")))
        if (auto *t = qobject_cast<CWTemplate *>(o))
            out << t;
    return out;
}

void CWTemplateGroup::addTemplatesObject(CWTemplate *object)
{
    addObject(object, QStringLiteral("templates"));
}

void CWTemplateGroup::removeTemplatesObject(CWTemplate *object)
{
    removeObject(object, QStringLiteral("templates"));
}

CWTemplate *CWBasicAttachment::templateObject() const
{
    return qobject_cast<CWTemplate *>(objectForKey(QStringLiteral("template")));
}

void CWBasicAttachment::setTemplate(CWTemplate *object)
{
    setObjectForKey(object, QStringLiteral("template"));
}
