#include "WABKContactTemplateModel.h"

#include "WABKCardsCanvasController.h"

#include "platform/objectstore/ManagedObjectModel.h"

namespace {

using platform::AttributeType;
using Builder = platform::ManagedObjectModel::EntityBuilder;

void addBooleans(Builder &entity, const QStringList &names)
{
    for (const QString &name : names)
        entity.addAttribute({.name = name, .type = AttributeType::Boolean, .defaultValue = false});
}

void addTexts(Builder &entity, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        entity.addAttribute({.name = QString::fromLatin1(name)});
}

void addNumbers(Builder &entity, std::initializer_list<const char *> names, AttributeType type)
{
    for (const char *name : names)
        entity.addAttribute({.name = QString::fromLatin1(name), .type = type, .defaultValue = 0});
}

std::shared_ptr<const platform::ManagedObjectModel> makeModel()
{
    auto model = std::make_shared<platform::ManagedObjectModel>();
    auto common = model->addEntity(QStringLiteral("ContactTemplate"), {}, true);
    common.addAttribute({.name = QStringLiteral("name")});
    common.addAttribute({.name = QStringLiteral("date"), .type = AttributeType::Date});
    common.addAttribute({.name = QStringLiteral("paperSize")});
    for (const char *side : {"left", "right", "top", "bottom"}) {
        common.addAttribute({.name = QString::fromLatin1(side) + QStringLiteral("Margin"), .type = AttributeType::Double,
                             .defaultValue = 36.0});
        common.addAttribute({.name = QString::fromLatin1(side) + QStringLiteral("Unit"), .type = AttributeType::Integer16,
                             .defaultValue = 0});
    }
    addBooleans(common, {QStringLiteral("isHorizontallyCentered"), QStringLiteral("isVerticallyCentered")});
    // Stored YES for portrait, as the original files hold it.
    common.addAttribute({.name = QStringLiteral("paperOrientationIsHorizontal"), .type = AttributeType::Boolean,
                         .defaultValue = true});

    auto list = model->addEntity(QStringLiteral("ContactListTemplate"), QStringLiteral("ContactTemplate"));
    list.addRelationship({.name = QStringLiteral("columns"), .destination = QStringLiteral("ListColumn"),
                          .inverse = QStringLiteral("listTemplate"), .toMany = true,
                          .deleteRule = platform::DeleteRule::Cascade});
    addNumbers(list, {"fontSize"}, AttributeType::Integer16);
    addBooleans(list, {QStringLiteral("drawsHorizontalSeparator"), QStringLiteral("drawsVerticalSeparator"),
                       QStringLiteral("drawsDate"), QStringLiteral("drawsPageNumber"), QStringLiteral("drawsTitle"),
                       QStringLiteral("drawsAlternate")});
    addTexts(list, {"titleText", "headerFontColor", "fontColor", "frameColor", "headerColor", "verticalSeparatorColor",
                    "horizontalSeparatorColor", "alternateColor"});

    auto cards = model->addEntity(QStringLiteral("ContactCardTemplate"), QStringLiteral("ContactListTemplate"));
    QStringList flags;
    for (const auto &[key, attribute] : WABKCardsCanvasController::fieldAttributes())
        if (!attribute.isEmpty())
            flags << attribute;
    flags << QStringLiteral("twoColumns") << QStringLiteral("displayPageNumber") << QStringLiteral("displayLine");
    addBooleans(cards, flags);

    auto envelope = model->addEntity(QStringLiteral("ContactEnvelopTemplate"), QStringLiteral("ContactTemplate"));
    addTexts(envelope, {"layoutGroup", "layout", "senderText", "imagePath", "fontColor", "fontName", "recipientText",
                        "recipientFontColor", "recipientFontName"});
    addNumbers(envelope, {"units", "fontSize", "recipientFontSize", "paperPosition", "rotateCount"}, AttributeType::Integer32);
    addNumbers(envelope, {"senderLeft", "senderTop", "senderWidth", "senderHeight", "recipientLeft", "recipientTop",
                          "recipientWidth", "recipientHeight"},
               AttributeType::Double);
    addBooleans(envelope, {QStringLiteral("showSender"), QStringLiteral("showPaperReference")});

    auto labels = model->addEntity(QStringLiteral("ContactLabelTemplate"), QStringLiteral("ContactTemplate"));
    addTexts(labels, {"paperFormat", "layoutName", "fontName", "fontColor", "imagePath", "labelText"});
    addNumbers(labels, {"fontSize"}, AttributeType::Double);
    addNumbers(labels, {"textAlignment"}, AttributeType::Integer32);
    addBooleans(labels, {QStringLiteral("hasOnePersonPerPage")});

    auto column = model->addEntity(QStringLiteral("ListColumn"));
    column.addAttribute({.name = QStringLiteral("property")});
    addNumbers(column, {"index", "width"}, AttributeType::Integer32);
    addBooleans(column, {QStringLiteral("locked")});
    column.addRelationship({.name = QStringLiteral("listTemplate"), .destination = QStringLiteral("ContactListTemplate"),
                            .inverse = QStringLiteral("columns")});
    QString problem;
    const bool finished = model->finish(&problem);
    Q_ASSERT_X(finished, "WABKPrintContactModel", qPrintable(problem));
    Q_UNUSED(finished);
    return model;
}

} // namespace

std::shared_ptr<const platform::ManagedObjectModel> WABKPrintContactModel()
{
    static const std::shared_ptr<const platform::ManagedObjectModel> model = makeModel();
    return model;
}

QString WABKTemplateEntityForStyle(int styleTag)
{
    switch (styleTag) {
    case 5:
        return QStringLiteral("ContactCardTemplate");
    case 4:
        return QStringLiteral("ContactListTemplate");
    case 2:
        return QStringLiteral("ContactEnvelopTemplate");
    case 3:
        return QStringLiteral("ContactLabelTemplate");
    }
    return {};
}

int WABKStyleForTemplateEntity(const QString &entity)
{
    for (int tag : {5, 4, 2, 3})
        if (WABKTemplateEntityForStyle(tag) == entity)
            return tag;
    return 0;
}
