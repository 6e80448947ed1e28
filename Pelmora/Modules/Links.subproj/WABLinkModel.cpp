#include "WABLinkModel.h"

#include "WABLinkedObject.h"

#include "platform/objectstore/ManagedObjectModel.h"

namespace WABLinkModel {

namespace {

platform::ManagedObjectModel::EntityBuilder addLinkedObject(platform::ManagedObjectModel &model)
{
    auto entity = model.addEntity(kEntityName);
    entity.addAttribute({.name = QStringLiteral("uri")})
        .addAttribute({.name = QStringLiteral("uniqueId"), .indexed = true})
        .addAttribute({.name = QStringLiteral("type"), .type = platform::AttributeType::Integer32});
    model.registerClass<WABLinkedObject>(kEntityName);
    return entity;
}

std::shared_ptr<const platform::ManagedObjectModel> finished(std::shared_ptr<platform::ManagedObjectModel> model)
{
    QString problem;
    const bool ok = model->finish(&problem);
    Q_ASSERT_X(ok, "WABLinkModel", qPrintable(problem));
    Q_UNUSED(ok)
    return model;
}

} // namespace

std::shared_ptr<const platform::ManagedObjectModel> currentModel()
{
    static const auto model = [] {
        auto built = std::make_shared<platform::ManagedObjectModel>();
        // No inverse: the manager adds and removes both directions itself.
        addLinkedObject(*built).addRelationship(
            {.name = QStringLiteral("linkedObjects"), .destination = kEntityName, .toMany = true,
             .deleteRule = platform::DeleteRule::NoAction});
        return finished(built);
    }();
    return model;
}

std::shared_ptr<const platform::ManagedObjectModel> firstModel()
{
    static const auto model = [] {
        auto built = std::make_shared<platform::ManagedObjectModel>();
        addLinkedObject(*built)
            .addRelationship({.name = QStringLiteral("linkedObjects"), .destination = kEntityName,
                              .inverse = QStringLiteral("linkedBy"), .toMany = true})
            .addRelationship({.name = QStringLiteral("linkedBy"), .destination = kEntityName,
                              .inverse = QStringLiteral("linkedObjects"), .toMany = true});
        return finished(built);
    }();
    return model;
}

const QHash<QString, int> &entityNameToType()
{
    static const QHash<QString, int> table{
        {QStringLiteral("Todo"), 1},     {QStringLiteral("Event"), 16},   {QStringLiteral("Record"), 8},
        {QStringLiteral("Call"), 8},     {QStringLiteral("Chat"), 8},     {QStringLiteral("Document"), 8},
        {QStringLiteral("Email"), 8},    {QStringLiteral("Fax"), 8},      {QStringLiteral("Sms"), 8},
    };
    return table;
}

} // namespace WABLinkModel
