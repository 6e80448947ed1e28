// The merge of contact, "me" and date keys into a message's texts.

#include "WABTemplateMerge.h"

#include "WFKDateFormatter.h"

#include "../../WexaContactKit/tests/WCKTestBook.h"

using namespace platform;
using WABTemplateMerge::Target;

class WABTemplateMergeTest : public wcktest::SeededStore
{
};

TEST_F(WABTemplateMergeTest, ContactMeAndDateKeysAreReplaced)
{
    const QDateTime now(QDate(2026, 3, 14), QTime(9, 30));
    const QString subject = QStringLiteral("${me.fullname} to ${contact.fullname}, ${date.short}");
    EXPECT_EQ(WABTemplateMerge::merge(subject, { person(bob) }, person(alice), Target::PlainText, now),
              person(alice)->displayFullName() + QStringLiteral(" to ") + person(bob)->displayFullName() + QStringLiteral(", ")
                  + WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(now));

    // Several contacts: their values joined, empty ones left out.
    EXPECT_EQ(WABTemplateMerge::mergeContacts(QStringLiteral("${contact.firstname}|${contact.organization}"),
                                              { person(bob), person(carol), nullptr }, Target::PlainText),
              QStringLiteral("Bob, Carol|Acme"));
    EXPECT_EQ(WABTemplateMerge::mergeContacts(QStringLiteral("${contact.email.home}/${contact.email.primary}"),
                                              { person(alice) }, Target::PlainText),
              QStringLiteral("alice@home.example/") + WABTemplateMerge::valueForPath(*person(alice), QStringLiteral("email.primary")));
    // A key nobody knows stays.
    EXPECT_EQ(WABTemplateMerge::mergeContacts(QStringLiteral("${contact.shoesize}"), { person(bob) }, Target::PlainText),
              QStringLiteral("${contact.shoesize}"));
}

TEST_F(WABTemplateMergeTest, ValuesPutIntoHtmlAreEscaped)
{
    WCKPersonPtr mallory = person(bob);
    mallory->setValueForProperty(QStringLiteral("<script>alert(1)</script> & Co"), kABOrganizationProperty);
    const QString html = QStringLiteral("<p>${contact.organization}</p>");
    EXPECT_EQ(WABTemplateMerge::merge(html, { mallory }, nullptr, Target::Html),
              QStringLiteral("<p>&lt;script&gt;alert(1)&lt;/script&gt; &amp; Co</p>"));
    EXPECT_EQ(WABTemplateMerge::merge(html, { mallory }, nullptr, Target::PlainText),
              QStringLiteral("<p><script>alert(1)</script> & Co</p>")) << "a plain text body is not HTML";
}

TEST_F(WABTemplateMergeTest, WithoutAMeCardItsKeysBecomeEmptyText)
{
    const QString text = QStringLiteral("${me.fullname}|${me.organization}|${me.anything}|${contact.firstname}");
    EXPECT_EQ(WABTemplateMerge::merge(text, { person(bob) }, nullptr, Target::PlainText), QStringLiteral("|||Bob"));
    EXPECT_EQ(WABTemplateMerge::merge(text, { person(bob) }, person(alice), Target::PlainText),
              person(alice)->displayFullName() + QStringLiteral("||${me.anything}|Bob"));
}
