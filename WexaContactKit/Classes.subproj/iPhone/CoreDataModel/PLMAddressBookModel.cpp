#include "PLMAddressBookModel.h"

#include "WCKiPhoneCategory.h"
#include "WCKiPhoneEnterpriseGroupRole.h"
#include "WCKiPhoneGroup.h"
#include "WCKiPhonePerson.h"
#include "WCKiPhonePersonRole.h"
#include "WCKiPhoneProperty.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectModel.h"

using namespace platform;

namespace {

struct RowEntity
{
    const char *entity;
    const char *personRelationship;
};

// Each row entity has its own to-one "owner", the inverse of one of the
// person's row relationships.
const RowEntity kRowEntities[] = {
    {"EmailAddress", "emailAddresses"},
    {"PhoneNumber", "phoneNumbers"},
    {"OtherDate", "otherDates"},
    {"URL", "urls"},
    {"PostalAddress", "postalAddresses"},
    {"CustomProperty", "customFields"},
    {"InstantMessageService", "instantMessageServices"},
};

AttributeDescription string(const char *name, bool indexed = false)
{
    return {.name = QString::fromLatin1(name), .type = AttributeType::String, .indexed = indexed};
}

std::shared_ptr<ManagedObjectModel> buildModel()
{
    auto model = std::make_shared<ManagedObjectModel>();

    model->addEntity(QStringLiteral("Record"), {}, /*abstract*/ true)
        .addAttribute(string("uniqueId", true))
        .addAttribute({.name = QStringLiteral("creationDate"), .type = AttributeType::Date})
        .addAttribute({.name = QStringLiteral("modificationDate"), .type = AttributeType::Date})
        .addAttribute(string("primaryCategoryId"));

    auto person = model->addEntity(QStringLiteral("Person"), QStringLiteral("Record"));
    for (const char *name : {"firstName", "lastName", "middleName", "maidenName", "nickName", "firstNamePhonetic",
                             "lastNamePhonetic", "middleNamePhonetic", "title", "suffix", "jobTitle", "department",
                             "organizationName", "unitTwo", "unitThree", "companyId", "note"})
        person.addAttribute(string(name));
    person.addAttribute({.name = QStringLiteral("enrichedNote"), .type = AttributeType::Binary})
        .addAttribute({.name = QStringLiteral("birthdayDate"), .type = AttributeType::Date})
        .addAttribute({.name = QStringLiteral("rating"), .type = AttributeType::Integer32})
        .addAttribute({.name = QStringLiteral("personFlags"), .type = AttributeType::Integer64});
    for (const RowEntity &row : kRowEntities) {
        person.addRelationship({.name = QString::fromLatin1(row.personRelationship),
                                .destination = QString::fromLatin1(row.entity),
                                .inverse = QStringLiteral("owner"),
                                .toMany = true,
                                .deleteRule = DeleteRule::Cascade});
    }
    person
        .addRelationship({.name = QStringLiteral("relatedRoles"), .destination = QStringLiteral("PersonRole"),
                          .inverse = QStringLiteral("owner"), .toMany = true, .deleteRule = DeleteRule::Cascade})
        .addRelationship({.name = QStringLiteral("enterpriseGroupRoles"),
                          .destination = QStringLiteral("EnterpriseGroupRole"), .inverse = QStringLiteral("member"),
                          .toMany = true, .deleteRule = DeleteRule::Cascade})
        .addRelationship({.name = QStringLiteral("groups"), .destination = QStringLiteral("Group"),
                          .inverse = QStringLiteral("members"), .toMany = true})
        .addRelationship({.name = QStringLiteral("categories"), .destination = QStringLiteral("Category"),
                          .inverse = QStringLiteral("persons"), .toMany = true})
        .addRelationship({.name = QStringLiteral("image"), .destination = QStringLiteral("Image"),
                          .deleteRule = DeleteRule::Cascade});

    model->addEntity(QStringLiteral("Group"), QStringLiteral("Record"))
        .addAttribute(string("name"))
        .addAttribute({.name = QStringLiteral("isEnterpriseGroup"), .type = AttributeType::Boolean})
        .addRelationship({.name = QStringLiteral("parentGroup"), .destination = QStringLiteral("Group"),
                          .inverse = QStringLiteral("subgroups")})
        .addRelationship({.name = QStringLiteral("subgroups"), .destination = QStringLiteral("Group"),
                          .inverse = QStringLiteral("parentGroup"), .toMany = true})
        .addRelationship({.name = QStringLiteral("members"), .destination = QStringLiteral("Person"),
                          .inverse = QStringLiteral("groups"), .toMany = true})
        .addRelationship({.name = QStringLiteral("roles"), .destination = QStringLiteral("EnterpriseGroupRole"),
                          .inverse = QStringLiteral("enterpriseGroup"), .toMany = true,
                          .deleteRule = DeleteRule::Cascade})
        .addRelationship({.name = QStringLiteral("categories"), .destination = QStringLiteral("Category"),
                          .inverse = QStringLiteral("groups"), .toMany = true});

    model->addEntity(QStringLiteral("Category"))
        .addAttribute(string("uniqueId", true))
        .addRelationship({.name = QStringLiteral("persons"), .destination = QStringLiteral("Person"),
                          .inverse = QStringLiteral("categories"), .toMany = true})
        .addRelationship({.name = QStringLiteral("groups"), .destination = QStringLiteral("Group"),
                          .inverse = QStringLiteral("categories"), .toMany = true});

    model->addEntity(QStringLiteral("PersonRole"))
        .addAttribute(string("label"))
        .addAttribute(string("relatedUniqueId"))
        .addAttribute(string("relatedName"))
        .addRelationship({.name = QStringLiteral("owner"), .destination = QStringLiteral("Person"),
                          .inverse = QStringLiteral("relatedRoles")});

    model->addEntity(QStringLiteral("EnterpriseGroupRole"))
        .addAttribute(string("label"))
        .addRelationship({.name = QStringLiteral("member"), .destination = QStringLiteral("Person"),
                          .inverse = QStringLiteral("enterpriseGroupRoles")})
        .addRelationship({.name = QStringLiteral("enterpriseGroup"), .destination = QStringLiteral("Group"),
                          .inverse = QStringLiteral("roles")});

    model->addEntity(QStringLiteral("Image")).addAttribute({.name = QStringLiteral("data"), .type = AttributeType::Binary});

    // The row's value is any object: kept in its archived (data stream) form.
    model->addEntity(QStringLiteral("Property"), {}, /*abstract*/ true)
        .addAttribute({.name = QStringLiteral("value"), .type = AttributeType::Transformable})
        .addAttribute(string("label"))
        .addAttribute(string("identifier"))
        .addAttribute({.name = QStringLiteral("index"), .type = AttributeType::Integer32})
        .addAttribute({.name = QStringLiteral("type"), .type = AttributeType::Integer32})
        .addAttribute({.name = QStringLiteral("isPrimary"), .type = AttributeType::Boolean});
    for (const RowEntity &row : kRowEntities) {
        auto entity = model->addEntity(QString::fromLatin1(row.entity), QStringLiteral("Property"));
        entity.addRelationship({.name = QStringLiteral("owner"), .destination = QStringLiteral("Person"),
                                .inverse = QString::fromLatin1(row.personRelationship)});
        if (qstrcmp(row.entity, "InstantMessageService") == 0)
            entity.addAttribute(string("serviceName"));
        if (qstrcmp(row.entity, "PostalAddress") == 0) {
            for (const char *name : {"street", "city", "state", "zipCode", "countryCode", "countryName"})
                entity.addAttribute(string(name));
        }
    }

    model->registerClass<WCKiPhonePerson>(QStringLiteral("Person"));
    model->registerClass<WCKiPhoneGroup>(QStringLiteral("Group"));
    model->registerClass<WCKiPhoneCategory>(QStringLiteral("Category"));
    model->registerClass<WCKiPhonePersonRole>(QStringLiteral("PersonRole"));
    model->registerClass<WCKiPhoneEnterpriseGroupRole>(QStringLiteral("EnterpriseGroupRole"));
    model->registerClass<WCKiPhoneEmailAddressProperty>(QStringLiteral("EmailAddress"));
    model->registerClass<WCKiPhonePhoneNumberProperty>(QStringLiteral("PhoneNumber"));
    model->registerClass<WCKiPhoneOtherDateProperty>(QStringLiteral("OtherDate"));
    model->registerClass<WCKiPhoneURLProperty>(QStringLiteral("URL"));
    model->registerClass<WCKiPhonePostalAddressProperty>(QStringLiteral("PostalAddress"));
    model->registerClass<WCKiPhoneCustomProperty>(QStringLiteral("CustomProperty"));
    model->registerClass<WCKiPhoneInstantMessageServiceProperty>(QStringLiteral("InstantMessageService"));

    QString problem;
    if (!model->finish(&problem)) {
        platform::log(QStringLiteral("PLMAddressBookModel: the model is inconsistent: %1").arg(problem));
        return nullptr;
    }
    return model;
}

} // namespace

namespace PLMAddressBookModel {

std::shared_ptr<const ManagedObjectModel> model()
{
    static const std::shared_ptr<const ManagedObjectModel> shared = buildModel();
    return shared;
}

} // namespace PLMAddressBookModel
