#include "platform/addressbook/ABLocalizedPropertyOrLabel.h"

#include "platform/addressbook/ABGlobals.h"

#include <QCoreApplication>
#include <QHash>

namespace platform {

QString ABLocalizedPropertyOrLabel(const QString &propertyOrLabel)
{
    static const QHash<QString, const char *> names{
        {kABFirstNameProperty, QT_TRANSLATE_NOOP("ABLocalized", "First Name")},
        {kABLastNameProperty, QT_TRANSLATE_NOOP("ABLocalized", "Last Name")},
        {kABMiddleNameProperty, QT_TRANSLATE_NOOP("ABLocalized", "Middle Name")},
        {kABFirstNamePhoneticProperty, QT_TRANSLATE_NOOP("ABLocalized", "Phonetic First Name")},
        {kABLastNamePhoneticProperty, QT_TRANSLATE_NOOP("ABLocalized", "Phonetic Last Name")},
        {kABMiddleNamePhoneticProperty, QT_TRANSLATE_NOOP("ABLocalized", "Phonetic Middle Name")},
        {kABTitleProperty, QT_TRANSLATE_NOOP("ABLocalized", "Title")},
        {kABSuffixProperty, QT_TRANSLATE_NOOP("ABLocalized", "Suffix")},
        {kABNicknameProperty, QT_TRANSLATE_NOOP("ABLocalized", "Nickname")},
        {kABMaidenNameProperty, QT_TRANSLATE_NOOP("ABLocalized", "Maiden Name")},
        {kABBirthdayProperty, QT_TRANSLATE_NOOP("ABLocalized", "Birthday")},
        {kABCreationDateProperty, QT_TRANSLATE_NOOP("ABLocalized", "Creation Date")},
        {kABModificationDateProperty, QT_TRANSLATE_NOOP("ABLocalized", "Modification Date")},
        {kABOrganizationProperty, QT_TRANSLATE_NOOP("ABLocalized", "Company")},
        {kABJobTitleProperty, QT_TRANSLATE_NOOP("ABLocalized", "Job Title")},
        {kABDepartmentProperty, QT_TRANSLATE_NOOP("ABLocalized", "Department")},
        {kABHomePageProperty, QT_TRANSLATE_NOOP("ABLocalized", "Home Page")},
        {kABURLsProperty, QT_TRANSLATE_NOOP("ABLocalized", "URL")},
        {kABEmailProperty, QT_TRANSLATE_NOOP("ABLocalized", "Email")},
        {kABAddressProperty, QT_TRANSLATE_NOOP("ABLocalized", "Address")},
        {kABOtherDatesProperty, QT_TRANSLATE_NOOP("ABLocalized", "Date")},
        {kABRelatedNamesProperty, QT_TRANSLATE_NOOP("ABLocalized", "Related Name")},
        {kABPhoneProperty, QT_TRANSLATE_NOOP("ABLocalized", "Phone")},
        {kABAIMInstantProperty, QT_TRANSLATE_NOOP("ABLocalized", "AIM")},
        {kABJabberInstantProperty, QT_TRANSLATE_NOOP("ABLocalized", "Jabber")},
        {kABMSNInstantProperty, QT_TRANSLATE_NOOP("ABLocalized", "MSN")},
        {kABYahooInstantProperty, QT_TRANSLATE_NOOP("ABLocalized", "Yahoo")},
        {kABICQInstantProperty, QT_TRANSLATE_NOOP("ABLocalized", "ICQ")},
        {kABNoteProperty, QT_TRANSLATE_NOOP("ABLocalized", "Note")},
        {kABGroupNameProperty, QT_TRANSLATE_NOOP("ABLocalized", "Group Name")},
        {kABHomeLabel, QT_TRANSLATE_NOOP("ABLocalized", "home")},
        {kABWorkLabel, QT_TRANSLATE_NOOP("ABLocalized", "work")},
        {kABOtherLabel, QT_TRANSLATE_NOOP("ABLocalized", "other")},
        {kABHomePageLabel, QT_TRANSLATE_NOOP("ABLocalized", "homepage")},
        {kABAnniversaryLabel, QT_TRANSLATE_NOOP("ABLocalized", "anniversary")},
        {kABFatherLabel, QT_TRANSLATE_NOOP("ABLocalized", "father")},
        {kABMotherLabel, QT_TRANSLATE_NOOP("ABLocalized", "mother")},
        {kABParentLabel, QT_TRANSLATE_NOOP("ABLocalized", "parent")},
        {kABChildLabel, QT_TRANSLATE_NOOP("ABLocalized", "child")},
        {kABBrotherLabel, QT_TRANSLATE_NOOP("ABLocalized", "brother")},
        {kABSisterLabel, QT_TRANSLATE_NOOP("ABLocalized", "sister")},
        {kABFriendLabel, QT_TRANSLATE_NOOP("ABLocalized", "friend")},
        {kABSpouseLabel, QT_TRANSLATE_NOOP("ABLocalized", "spouse")},
        {kABPartnerLabel, QT_TRANSLATE_NOOP("ABLocalized", "partner")},
        {kABAssistantLabel, QT_TRANSLATE_NOOP("ABLocalized", "assistant")},
        {kABManagerLabel, QT_TRANSLATE_NOOP("ABLocalized", "manager")},
        {kABPhoneMobileLabel, QT_TRANSLATE_NOOP("ABLocalized", "mobile")},
        {kABPhoneMainLabel, QT_TRANSLATE_NOOP("ABLocalized", "main")},
        {kABPhoneHomeFAXLabel, QT_TRANSLATE_NOOP("ABLocalized", "home fax")},
        {kABPhoneWorkFAXLabel, QT_TRANSLATE_NOOP("ABLocalized", "work fax")},
        {kABPhonePagerLabel, QT_TRANSLATE_NOOP("ABLocalized", "pager")},
    };
    const auto it = names.constFind(propertyOrLabel);
    return it == names.cend() ? propertyOrLabel : QCoreApplication::translate("ABLocalized", it.value());
}

} // namespace platform
