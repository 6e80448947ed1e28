#include "CWEmailingDataModel.h"

#include "CWTemplate.h"
#include "CWTemplateEntities.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"

#include <QHash>
#include <QUuid>
#include <QtGlobal>

using namespace platform;

namespace CWEmailingDataModel {

namespace {

// Version 1 has no invitation kind and no reserved entities; version 2 is
// the current model.
std::shared_ptr<ManagedObjectModel> build(int version)
{
    const bool current = version >= 2;
    auto m = std::make_shared<ManagedObjectModel>();
    auto templateEntity = m->addEntity(QStringLiteral("Template"));
    templateEntity.addAttribute({ .name = QStringLiteral("name") })
        .addAttribute({ .name = QStringLiteral("subject") })
        .addAttribute({ .name = QStringLiteral("from") })
        .addAttribute({ .name = QStringLiteral("fromName") })
        .addAttribute({ .name = QStringLiteral("encoding"), .type = AttributeType::Integer32, .defaultValue = 4 })
        .addAttribute({ .name = QStringLiteral("textBody") })
        .addAttribute({ .name = QStringLiteral("htmlBody") })
        .addAttribute({ .name = QStringLiteral("htmlData"), .type = AttributeType::Binary })
        .addAttribute({ .name = QStringLiteral("mode"), .type = AttributeType::Integer16, .defaultValue = 0 })
        .addAttribute({ .name = QStringLiteral("sendMode"), .type = AttributeType::Integer16, .defaultValue = 0 })
        .addAttribute({ .name = QStringLiteral("useBcc"), .type = AttributeType::Boolean, .defaultValue = false })
        .addAttribute({ .name = QStringLiteral("uniqueId"), .indexed = true })
        .addRelationship({ .name = QStringLiteral("attachments"), .destination = QStringLiteral("BasicAttachment"),
                           .inverse = QStringLiteral("template"), .toMany = true, .deleteRule = DeleteRule::Cascade })
        .addRelationship({ .name = QStringLiteral("groups"), .destination = QStringLiteral("TemplateGroup"),
                           .inverse = QStringLiteral("templates"), .toMany = true });
    if (current)
        templateEntity
            .addAttribute({ .name = QStringLiteral("invitation"), .type = AttributeType::Integer16, .defaultValue = 0 })
            .addRelationship({ .name = QStringLiteral("textparts"), .destination = QStringLiteral("TextPart"),
                               .inverse = QStringLiteral("template"), .toMany = true, .deleteRule = DeleteRule::Cascade })
            .addRelationship({ .name = QStringLiteral("emailings"), .destination = QStringLiteral("Emailing"),
                               .inverse = QStringLiteral("template"), .toMany = true });
    m->addEntity(QStringLiteral("TemplateGroup"))
        .addAttribute({ .name = QStringLiteral("name") })
        .addAttribute({ .name = QStringLiteral("uniqueId"), .indexed = true })
        .addRelationship({ .name = QStringLiteral("templates"), .destination = QStringLiteral("Template"),
                           .inverse = QStringLiteral("groups"), .toMany = true });
    m->addEntity(QStringLiteral("BasicAttachment"))
        .addAttribute({ .name = QStringLiteral("path") })
        .addAttribute({ .name = QStringLiteral("embedded"), .type = AttributeType::Boolean, .defaultValue = false })
        .addAttribute({ .name = QStringLiteral("data"), .type = AttributeType::Binary })
        .addAttribute({ .name = QStringLiteral("uniqueId") })
        .addRelationship({ .name = QStringLiteral("template"), .destination = QStringLiteral("Template"),
                           .inverse = QStringLiteral("attachments") });
    if (current) {
        m->addEntity(QStringLiteral("TextPart"))
            .addAttribute({ .name = QStringLiteral("index"), .type = AttributeType::Integer32 })
            .addRelationship({ .name = QStringLiteral("template"), .destination = QStringLiteral("Template"),
                               .inverse = QStringLiteral("textparts") });
        m->addEntity(QStringLiteral("Emailing"))
            .addRelationship({ .name = QStringLiteral("template"), .destination = QStringLiteral("Template"),
                               .inverse = QStringLiteral("emailings") });
        m->registerClass<CWTemplate>(QStringLiteral("Template"));
        m->registerClass<CWTemplateGroup>(QStringLiteral("TemplateGroup"));
        m->registerClass<CWBasicAttachment>(QStringLiteral("BasicAttachment"));
        m->registerClass<CWTextPart>(QStringLiteral("TextPart"));
        m->registerClass<CWEmailing>(QStringLiteral("Emailing"));
    }
    QString problem;
    const bool finished = m->finish(&problem);
    Q_ASSERT_X(finished, "CWEmailingDataModel", qPrintable(problem));
    Q_UNUSED(finished);
    return m;
}

// Copies the attributes both versions know.
void copyAttributes(const ManagedObject &from, ManagedObject &to)
{
    for (const AttributeDescription &attribute : from.entity()->attributes())
        if (to.entity()->attribute(attribute.name)) {
            const QVariant value = from.valueForKey(attribute.name);
            if (value.isValid())
                to.setValueForKey(value, attribute.name);
        }
}

void ensureUniqueId(ManagedObject &object)
{
    if (object.valueForKey(QStringLiteral("uniqueId")).toString().isEmpty())
        object.setValueForKey(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), QStringLiteral("uniqueId"));
}

} // namespace

std::shared_ptr<const ManagedObjectModel> modelVersion1()
{
    static const std::shared_ptr<const ManagedObjectModel> shared = build(1);
    return shared;
}

bool migrateVersion1(ManagedObjectContext &source, ManagedObjectContext &destination, ObjectStoreError *error)
{
    QHash<ManagedObject *, ManagedObject *> templates;
    for (ManagedObject *old : source.executeFetchRequest(FetchRequest(QStringLiteral("Template")), error)) {
        ManagedObject *t = destination.insertNewObjectForEntityForName(QStringLiteral("Template"));
        copyAttributes(*old, *t);
        t->setValueForKey(0, QStringLiteral("invitation"));
        ensureUniqueId(*t);
        templates.insert(old, t);
    }
    if (error && error->isError())
        return false;
    for (ManagedObject *old : source.executeFetchRequest(FetchRequest(QStringLiteral("TemplateGroup")), error)) {
        ManagedObject *g = destination.insertNewObjectForEntityForName(QStringLiteral("TemplateGroup"));
        copyAttributes(*old, *g);
        ensureUniqueId(*g);
        for (ManagedObject *member : old->objectsForKey(QStringLiteral("templates")))
            if (ManagedObject *t = templates.value(member))
                g->addObject(t, QStringLiteral("templates"));
    }
    for (ManagedObject *old : source.executeFetchRequest(FetchRequest(QStringLiteral("BasicAttachment")), error)) {
        ManagedObject *a = destination.insertNewObjectForEntityForName(QStringLiteral("BasicAttachment"));
        copyAttributes(*old, *a);
        a->setObjectForKey(templates.value(old->objectForKey(QStringLiteral("template"))), QStringLiteral("template"));
    }
    return !(error && error->isError());
}

std::shared_ptr<const ManagedObjectModel> model()
{
    static const std::shared_ptr<const ManagedObjectModel> shared = build(2);
    return shared;
}

} // namespace CWEmailingDataModel
