#include "WABPrintTemplateModels.h"

#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

namespace {

using platform::AttributeType;
using platform::ManagedObjectModel;

void addCommonAttributes(ManagedObjectModel::EntityBuilder &entity)
{
    entity.addAttribute({.name = QStringLiteral("name")});
    entity.addAttribute({.name = QStringLiteral("date"), .type = AttributeType::Date});
    entity.addAttribute({.name = QStringLiteral("paperSize")});
    entity.addAttribute({.name = QStringLiteral("paperOrientationIsHorizontal"), .type = AttributeType::Boolean,
                         .defaultValue = true});
    for (const char *flag : {"isHorizontallyCentered", "isVerticallyCentered"})
        entity.addAttribute({.name = QString::fromLatin1(flag), .type = AttributeType::Boolean, .defaultValue = false});
    for (const char *side : {"left", "right", "top", "bottom"}) {
        entity.addAttribute({.name = QString::fromLatin1(side) + QStringLiteral("Margin"), .type = AttributeType::Double,
                             .defaultValue = 36.0});
        entity.addAttribute({.name = QString::fromLatin1(side) + QStringLiteral("Unit"),
                             .type = AttributeType::Integer16, .defaultValue = 0});
    }
}

void addFlags(ManagedObjectModel::EntityBuilder &entity, const QStringList &flags)
{
    for (const QString &flag : flags)
        entity.addAttribute({.name = flag, .type = AttributeType::Boolean, .defaultValue = false});
}

void addCardOptions(ManagedObjectModel::EntityBuilder &entity)
{
    entity.addAttribute({.name = QStringLiteral("fontSize"), .type = AttributeType::Integer16, .defaultValue = 0});
    addFlags(entity, {QStringLiteral("displayOnePerPage"), QStringLiteral("displayPageNumber"),
                      QStringLiteral("displayLine"), QStringLiteral("displayTitle"),
                      QStringLiteral("displayDateGroup")});
    entity.addAttribute({.name = QStringLiteral("documentTitle")});
}

template <class T>
std::shared_ptr<const ManagedObjectModel> layoutModel(const char *card, const char *list, const QStringList &flags)
{
    auto model = std::make_shared<ManagedObjectModel>();
    for (const char *name : {card, list}) {
        auto entity = model->addEntity(QString::fromLatin1(name));
        addCommonAttributes(entity);
        addFlags(entity, flags);
        addCardOptions(entity);
        model->registerClass<T>(QString::fromLatin1(name));
    }
    QString problem;
    const bool finished = model->finish(&problem);
    Q_ASSERT_X(finished, "layoutModel", qPrintable(problem));
    Q_UNUSED(finished);
    return model;
}

std::shared_ptr<const ManagedObjectModel> calendarElementModel()
{
    auto model = std::make_shared<ManagedObjectModel>();
    auto common = model->addEntity(QStringLiteral("CalendarElementTemplate"), {}, true);
    addCommonAttributes(common);
    auto cards = model->addEntity(QStringLiteral("CECardTemplate"), QStringLiteral("CalendarElementTemplate"));
    addFlags(cards, {QStringLiteral("hasSummary"), QStringLiteral("hasLocation"), QStringLiteral("hasDtstart"),
                     QStringLiteral("hasDtend"), QStringLiteral("hasDue"), QStringLiteral("hasPriority"),
                     QStringLiteral("hasStatus"), QStringLiteral("hasNote"), QStringLiteral("hasCategories")});
    addCardOptions(cards);
    model->addEntity(QStringLiteral("CEListTemplate"), QStringLiteral("CalendarElementTemplate"));
    QString problem;
    const bool finished = model->finish(&problem);
    Q_ASSERT_X(finished, "calendarElementModel", qPrintable(problem));
    Q_UNUSED(finished);
    return model;
}

} // namespace

const QStringList &WABComLayoutFlags()
{
    static const QStringList flags = {
        QStringLiteral("hasSubject"), QStringLiteral("hasDirection"), QStringLiteral("hasDate"),
        QStringLiteral("hasComment"), QStringLiteral("hasContacts"), QStringLiteral("hasCategories"),
        QStringLiteral("hasCallDuration"), QStringLiteral("hasCallDeviceType"), QStringLiteral("hasCallMode"),
        QStringLiteral("hasCallNumber"), QStringLiteral("hasChatDuration"), QStringLiteral("hasChatType"),
        QStringLiteral("hasDocumentTitle"), QStringLiteral("hasDocumentReceivedDate"),
        QStringLiteral("hasDocumentSendingDate"), QStringLiteral("hasEmailSenderName"),
        QStringLiteral("hasEmailRecipients"), QStringLiteral("hasFaxNumber"), QStringLiteral("hasFaxDeviceName"),
        QStringLiteral("hasFaxDeviceType"), QStringLiteral("hasSmsNumber"), QStringLiteral("hasSmsType"),
        QStringLiteral("hasSmsDeviceType"), QStringLiteral("hasSmsContent")};
    return flags;
}

const QStringList &WABProjectLayoutFlags()
{
    static const QStringList flags = {
        QStringLiteral("hasTitle"), QStringLiteral("hasStartDate"), QStringLiteral("hasEndDate"),
        QStringLiteral("hasPriority"), QStringLiteral("hasStatus"), QStringLiteral("hasLocation"),
        QStringLiteral("hasUrl"), QStringLiteral("hasPercent"), QStringLiteral("hasNote"),
        QStringLiteral("hasProcess"), QStringLiteral("hasProjectResources"), QStringLiteral("hasCompletedDate"),
        QStringLiteral("hasCategories"), QStringLiteral("hasSteps"), QStringLiteral("hasStepsResources"),
        QStringLiteral("hasObjective"), QStringLiteral("hasCustomField")};
    return flags;
}

std::shared_ptr<const ManagedObjectModel> WABPrintComModel()
{
    static const auto model = layoutModel<WABComTemplate>("ComCardTemplate", "ComListTemplate", WABComLayoutFlags());
    return model;
}

std::shared_ptr<const ManagedObjectModel> WABPrintProjectModel()
{
    static const auto model =
        layoutModel<WABProjectTemplate>("ProjectCardTemplate", "ProjectListTemplate", WABProjectLayoutFlags());
    return model;
}

std::shared_ptr<const ManagedObjectModel> WABPrintCalendarElementModel()
{
    static const auto model = calendarElementModel();
    return model;
}

bool WABCopyPrintTemplates(platform::ManagedObjectContext &source, platform::ManagedObjectContext &destination,
                           platform::ObjectStoreError *error)
{
    const auto sourceModel = source.persistentStoreCoordinator()->managedObjectModel();
    const auto destinationModel = destination.persistentStoreCoordinator()->managedObjectModel();
    for (const platform::EntityDescription *entity : sourceModel->entities()) {
        const platform::EntityDescription *target = destinationModel->entity(entity->name());
        if (entity->isAbstract() || !target || target->isAbstract())
            continue;
        platform::FetchRequest request(entity->name());
        request.includesSubentities = false;
        platform::ObjectStoreError fetchError;
        const auto objects = source.executeFetchRequest(request, &fetchError);
        if (fetchError.isError()) {
            if (error)
                *error = fetchError;
            return false;
        }
        for (platform::ManagedObject *old : objects) {
            platform::ManagedObject *copy = destination.insertNewObjectForEntityForName(target->name());
            for (const platform::AttributeDescription &attribute : entity->attributes()) {
                if (target->attribute(attribute.name))
                    copy->setValueForKey(old->valueForKey(attribute.name), attribute.name);
            }
        }
    }
    return true;
}
