#include "WABCategoryModel.h"

#include "WABCategory.h"

#include "platform/foundation/Log.h"

using namespace platform;

std::shared_ptr<const ManagedObjectModel> WABCategoryModel::model()
{
    static const std::shared_ptr<const ManagedObjectModel> shared = [] {
        auto model = std::make_shared<ManagedObjectModel>();
        model->addEntity(WABCategory::entityName)
            .addAttribute({ .name = QStringLiteral("uniqueId"), .type = AttributeType::String, .indexed = true })
            .addAttribute({ .name = QStringLiteral("name"), .type = AttributeType::String })
            .addAttribute({ .name = QStringLiteral("notes"), .type = AttributeType::String })
            .addAttribute({ .name = QStringLiteral("index"), .type = AttributeType::Integer16, .defaultValue = 0 })
            .addAttribute({ .name = QStringLiteral("types"), .type = AttributeType::Integer16, .defaultValue = 0 })
            .addAttribute(
                { .name = QStringLiteral("isEditable"), .type = AttributeType::Boolean, .defaultValue = true })
            .addAttribute({ .name = QStringLiteral("colorData"), .type = AttributeType::Binary });
        model->registerClass<WABCategory>(WABCategory::entityName);
        QString problem;
        if (!model->finish(&problem))
            log(QStringLiteral("WABCategoryModel: the model is inconsistent: %1").arg(problem));
        return model;
    }();
    return shared;
}
