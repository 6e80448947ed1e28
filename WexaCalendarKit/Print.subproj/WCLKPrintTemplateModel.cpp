#include "WCLKPrintTemplateModel.h"

#include "platform/objectstore/ManagedObjectModel.h"

#include <QCoreApplication>

namespace {

using platform::AttributeType;

void addBooleans(platform::ManagedObjectModel::EntityBuilder &entity, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        entity.addAttribute({.name = QString::fromLatin1(name), .type = AttributeType::Boolean, .defaultValue = false});
}

std::shared_ptr<const platform::ManagedObjectModel> makeModel()
{
    auto model = std::make_shared<platform::ManagedObjectModel>();
    auto common = model->addEntity(QStringLiteral("CalendarElementTemplate"), {}, true);
    common.addAttribute({.name = QStringLiteral("name")});
    common.addAttribute({.name = QStringLiteral("date"), .type = AttributeType::Date});
    for (const char *side : {"left", "right", "top", "bottom"}) {
        common.addAttribute({.name = QString::fromLatin1(side) + QStringLiteral("Margin"), .type = AttributeType::Double,
                             .defaultValue = 36.0});
        common.addAttribute({.name = QString::fromLatin1(side) + QStringLiteral("Unit"),
                             .type = AttributeType::Integer16, .defaultValue = 0});
    }
    addBooleans(common, {"isHorizontallyCentered", "isVerticallyCentered"});
    common.addAttribute({.name = QStringLiteral("paperOrientationIsHorizontal"), .type = AttributeType::Boolean,
                         .defaultValue = true});
    common.addAttribute({.name = QStringLiteral("paperSize")});

    auto cards = model->addEntity(QStringLiteral("CECardTemplate"), QStringLiteral("CalendarElementTemplate"));
    addBooleans(cards, {"hasSummary", "hasLocation", "hasUrl", "hasDtstart", "hasDtend", "hasAllDay", "hasDue",
                        "hasCompletedDate", "hasPrivate", "hasSchedule", "hasPriority", "hasStatus", "hasType",
                        "hasNote", "hasAttendees", "hasCategories", "displayPageNumber", "displayOnePerPage",
                        "displayLine", "displayTitle", "displayDateGroup"});
    cards.addAttribute({.name = QStringLiteral("fontSize"), .type = AttributeType::Integer16, .defaultValue = 0});
    cards.addAttribute({.name = QStringLiteral("documentTitle")});

    for (const char *name : {"CEMonthTemplate", "CEWeekTemplate", "CEDayTemplate"}) {
        auto style = model->addEntity(QString::fromLatin1(name), QStringLiteral("CalendarElementTemplate"));
        addBooleans(style, {"displayTitle", "displayCategories", "displayCalendars", "displayPageNumber"});
        style.addAttribute({.name = QStringLiteral("labelText")});
        if (QByteArray(name) != "CEMonthTemplate")
            addBooleans(style, {"displayWorkHours"});
    }

    auto list = model->addEntity(QStringLiteral("CEListTemplate"), QStringLiteral("CalendarElementTemplate"));
    list.addRelationship({.name = QStringLiteral("columns"), .destination = QStringLiteral("CEListColumn"),
                          .inverse = QStringLiteral("listTemplate"), .toMany = true,
                          .deleteRule = platform::DeleteRule::Cascade});
    auto column = model->addEntity(QStringLiteral("CEListColumn"));
    column.addAttribute({.name = QStringLiteral("identifier")});
    column.addAttribute({.name = QStringLiteral("width"), .type = AttributeType::Double});
    column.addRelationship({.name = QStringLiteral("listTemplate"), .destination = QStringLiteral("CEListTemplate"),
                            .inverse = QStringLiteral("columns")});
    model->registerClass<WCLKCEListTemplate>(QStringLiteral("CEListTemplate"));
    QString problem;
    const bool finished = model->finish(&problem);
    Q_ASSERT_X(finished, "WCLKPrintCalendarElementV2Model", qPrintable(problem));
    Q_UNUSED(finished);
    return model;
}

} // namespace

std::shared_ptr<const platform::ManagedObjectModel> WCLKPrintCalendarElementV2Model()
{
    static const std::shared_ptr<const platform::ManagedObjectModel> model = makeModel();
    return model;
}

QString WCLKTemplateEntityForStyle(int styleTag)
{
    switch (styleTag) {
    case 1:
        return QStringLiteral("CEDayTemplate");
    case 2:
        return QStringLiteral("CEWeekTemplate");
    case 3:
        return QStringLiteral("CEMonthTemplate");
    case 5:
        return QStringLiteral("CECardTemplate");
    }
    return {};
}

int WCLKStyleForTemplateEntity(const QString &entity)
{
    for (int tag : {1, 2, 3, 5}) {
        if (WCLKTemplateEntityForStyle(tag) == entity)
            return tag;
    }
    return 0;
}

void WCLKCEListTemplate::addColumnsObject(platform::ManagedObject *column)
{
    addObject(column, QStringLiteral("columns"));
}

void WCLKCEListTemplate::removeColumnsObject(platform::ManagedObject *column)
{
    removeObject(column, QStringLiteral("columns"));
}

void WCLKCEListTemplate::addColumns(const QSet<platform::ManagedObject *> &columns)
{
    for (platform::ManagedObject *column : columns)
        addColumnsObject(column);
}

void WCLKCEListTemplate::removeColumns(const QSet<platform::ManagedObject *> &columns)
{
    for (platform::ManagedObject *column : columns)
        removeColumnsObject(column);
}

WCLKTemplateNameProblem WCLKCheckTemplateName(const QString &name, const QStringList &existing)
{
    if (name.isEmpty())
        return WCLKTemplateNameProblem::Empty;
    return existing.contains(name, Qt::CaseSensitive) ? WCLKTemplateNameProblem::Taken : WCLKTemplateNameProblem::None;
}

QString WCLKTemplateNameMessage(WCLKTemplateNameProblem problem)
{
    switch (problem) {
    case WCLKTemplateNameProblem::Empty:
        return QCoreApplication::translate("WCLKStrings", "Please, enter a name for the template");
    case WCLKTemplateNameProblem::Taken:
        return QCoreApplication::translate("WCLKStrings", "Please, enter another name for the template");
    case WCLKTemplateNameProblem::None:
        break;
    }
    return {};
}
