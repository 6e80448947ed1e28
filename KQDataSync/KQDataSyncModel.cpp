#include "KQDataSyncModel.h"

#include "KQChange.h"
#include "KQMaster.h"
#include "KQPairing.h"
#include "KQSlave.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectModel.h"

using namespace platform;

namespace {

AttributeDescription text(const char *name, bool indexed = false)
{
    return { .name = QString::fromLatin1(name), .type = AttributeType::String, .indexed = indexed };
}

AttributeDescription moment(const char *name)
{
    return { .name = QString::fromLatin1(name), .type = AttributeType::Date };
}

RelationshipDescription relation(const char *name, const char *destination, const char *inverse, bool toMany,
    DeleteRule rule)
{
    return { .name = QString::fromLatin1(name), .destination = QString::fromLatin1(destination),
        .inverse = QString::fromLatin1(inverse), .toMany = toMany, .deleteRule = rule };
}

std::shared_ptr<const ManagedObjectModel> makeModel()
{
    auto model = std::make_shared<ManagedObjectModel>();
    model->addEntity(QStringLiteral("Pairing"))
        .addAttribute(text("kqUniqueId", true))
        .addAttribute(text("kqSessionId"))
        .addAttribute(moment("kqLastSync"))
        .addRelationship(relation("master", "Master", "pairing", false, DeleteRule::Cascade))
        .addRelationship(relation("slave", "Slave", "pairing", false, DeleteRule::Cascade));
    model->addEntity(QStringLiteral("Master"))
        .addAttribute(text("kqUniqueId", true))
        .addAttribute(text("kqName"))
        .addRelationship(relation("pairing", "Pairing", "master", false, DeleteRule::Nullify))
        .addRelationship(relation("changes", "Change", "master", true, DeleteRule::Cascade));
    model->addEntity(QStringLiteral("Slave"))
        .addAttribute(text("kqUniqueId", true))
        .addAttribute(text("kqName"))
        .addAttribute(text("kqDevice_type"))
        .addAttribute(text("kqDevice_uid", true))
        .addRelationship(relation("pairing", "Pairing", "slave", false, DeleteRule::Nullify))
        .addRelationship(relation("changes", "Change", "slave", true, DeleteRule::Cascade));
    model->addEntity(QStringLiteral("Change"))
        .addAttribute(text("kqUniqueId", true))
        .addAttribute(text("kqEntity"))
        .addAttribute(text("kqEntityUniqueId"))
        .addAttribute(moment("kqDate"))
        .addAttribute(text("kqAttribute"))
        .addAttribute({ .name = QStringLiteral("kqChangeProperty"), .type = AttributeType::Integer16 })
        .addRelationship(relation("master", "Master", "changes", false, DeleteRule::Nullify))
        .addRelationship(relation("slave", "Slave", "changes", false, DeleteRule::Nullify));
    model->registerClass<KQPairing>(QStringLiteral("Pairing"));
    model->registerClass<KQMaster>(QStringLiteral("Master"));
    model->registerClass<KQSlave>(QStringLiteral("Slave"));
    model->registerClass<KQChange>(QStringLiteral("Change"));
    QString problem;
    if (!model->finish(&problem)) {
        log(QStringLiteral("KQDataSyncModelV1 is inconsistent: %1").arg(problem));
        return {};
    }
    return model;
}

} // namespace

std::shared_ptr<const ManagedObjectModel> kqDataSyncModelV1()
{
    static const std::shared_ptr<const ManagedObjectModel> model = makeModel();
    return model;
}
