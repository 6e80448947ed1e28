#include "CWEmailingDataModel.h"

#include "CWTemplate.h"
#include "CWTemplateEntities.h"

#include "platform/objectstore/ManagedObjectModel.h"

#include <QtGlobal>

using namespace platform;

namespace CWEmailingDataModel {

namespace {

std::shared_ptr<ManagedObjectModel> build()
{
    auto m = std::make_shared<ManagedObjectModel>();
    m->addEntity(QStringLiteral("Template"))
        .addAttribute({ .name = QStringLiteral("name") })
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
        .addAttribute({ .name = QStringLiteral("invitation"), .type = AttributeType::Integer16, .defaultValue = 0 })
        .addRelationship({ .name = QStringLiteral("attachments"), .destination = QStringLiteral("BasicAttachment"),
                           .inverse = QStringLiteral("template"), .toMany = true, .deleteRule = DeleteRule::Cascade })
        .addRelationship({ .name = QStringLiteral("groups"), .destination = QStringLiteral("TemplateGroup"),
                           .inverse = QStringLiteral("templates"), .toMany = true })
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
    QString problem;
    const bool finished = m->finish(&problem);
    Q_ASSERT_X(finished, "CWEmailingDataModel", qPrintable(problem));
    Q_UNUSED(finished);
    return m;
}

} // namespace

std::shared_ptr<const ManagedObjectModel> model()
{
    static const std::shared_ptr<const ManagedObjectModel> shared = build();
    return shared;
}

} // namespace CWEmailingDataModel
