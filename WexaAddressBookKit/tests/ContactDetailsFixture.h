#pragma once

// A small seeded book with one rich contact, Dora Vidal: two e-mails, three
// phones, addresses in France and the United States, an anniversary, a
// related name, chat accounts and custom fields; and the test doubles the
// rows call upward.

#include "WABKDetailsView.h"
#include "WABKExternalActions.h"
#include "WABKSetRowView.h"

#include "WCKEditableCopyPerson.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/Alert.h"

#include "../../WexaContactKit/tests/WCKTestBook.h"

#include <QApplication>
#include <QImage>
#include <QClipboard>

namespace abdtest {

// Pixels of roughly this colour inside the rectangle.
inline int countNear(const QImage &image, const QRect &rect, const QColor &color, int tolerance = 30)
{
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - color.red()) <= tolerance && qAbs(c.green() - color.green()) <= tolerance
                && qAbs(c.blue() - color.blue()) <= tolerance)
                ++n;
        }
    return n;
}

// Registered as "WABContactController": records large type.
class LargeTypeRecorder : public QObject
{
    Q_OBJECT
public:
    QStringList texts;
    Q_INVOKABLE void displayText(const QString &text) { texts << text; }
};

// Registered as "WABPhoneController": records dial requests.
class PhoneRecorder : public QObject
{
    Q_OBJECT
public:
    QStringList calls;
    // The phone host's form: the contact comes in a variant.
    Q_INVOKABLE void displayCallPanelWithPerson(const QVariant &person, const QString &identifier, bool dial)
    {
        Q_UNUSED(dial);
        const WCKPersonPtr contact = person.value<WCKPersonPtr>();
        calls << (contact ? contact->uniqueId() : QStringLiteral("(no person)")) + QLatin1Char('/') + identifier;
    }
};

class ContactDetails : public wcktest::SeededStore
{
protected:
    void SetUp() override
    {
        wcktest::SeededStore::SetUp();
        if (HasFatalFailure())
            return;
        using namespace platform;
        dora = abtest::makePerson(QStringLiteral("Dora"), QStringLiteral("Vidal"));
        dora->setValueForProperty(QStringLiteral("Norvale"), kABOrganizationProperty);
        dora->setValueForProperty(QStringLiteral("Head of Logistics"), kABJobTitleProperty);
        dora->setValueForProperty(abtest::multi({{kABHomeLabel, QStringLiteral("dora@home.example")},
                                                 {kABWorkLabel, QStringLiteral("dora@norvale.example")}}),
                                  kABEmailProperty);
        dora->setValueForProperty(abtest::multi({{kABPhoneMobileLabel, QStringLiteral("+33 6 12 34 56 78")},
                                                 {kABWorkLabel, QStringLiteral("+33 1 40 00 00 00")},
                                                 {kABHomeLabel, QStringLiteral("+33 1 45 55 55 55")}}),
                                  kABPhoneProperty);
        ABMutableMultiValue addresses;
        addresses.addValue(QVariantMap{{kABAddressStreetKey, QStringLiteral("12 Rue Haute")},
                                       {kABAddressZIPKey, QStringLiteral("75001")},
                                       {kABAddressCityKey, QStringLiteral("Paris")},
                                       {kABAddressCountryKey, QStringLiteral("France")},
                                       {kABAddressCountryCodeKey, QStringLiteral("fr")}},
                           kABWorkLabel);
        addresses.addValue(QVariantMap{{kABAddressStreetKey, QStringLiteral("500 Market Street")},
                                       {kABAddressZIPKey, QStringLiteral("94105")},
                                       {kABAddressCityKey, QStringLiteral("San Francisco")},
                                       {kABAddressStateKey, QStringLiteral("CA")},
                                       {kABAddressCountryKey, QStringLiteral("United States")},
                                       {kABAddressCountryCodeKey, QStringLiteral("us")}},
                           kABHomeLabel);
        dora->setValueForProperty(addresses.toVariant(), kABAddressProperty);
        ABMutableMultiValue dates;
        dates.addValue(QDateTime(QDate(2015, 6, 20), QTime(12, 0)), kABAnniversaryLabel);
        dora->setValueForProperty(dates.toVariant(), kABOtherDatesProperty);
        dora->setValueForProperty(QDateTime(QDate(1984, 3, 9), QTime(12, 0)), kABBirthdayProperty);
        dora->setValueForProperty(abtest::multi({{kABSpouseLabel, QStringLiteral("Bob marchand")}}),
                                  kABRelatedNamesProperty);
        dora->setValueForProperty(abtest::multi({{kABWorkLabel, QStringLiteral("dora.vidal")}}),
                                  kABAIMInstantProperty);
        dora->setValueForProperty(abtest::multi({{kABHomeLabel, QStringLiteral("doravidal")}}), kWCKIMSkypeProperty);
        dora->setValueForProperty(abtest::multi({{QStringLiteral("b"), QStringLiteral("bee")},
                                                 {QStringLiteral("A"), QStringLiteral("ant")},
                                                 {QStringLiteral("c"), QStringLiteral("cat")}},
                                                2),
                                  kWCKCustomFieldProperty);
        dora->setValueForProperty(abtest::multi({{kABHomePageLabel, QStringLiteral("www.norvale.example")}}),
                                  kABURLsProperty);
        ASSERT_TRUE(book->addRecord(dora));
        ASSERT_TRUE(book->save());
        // A store that knows the new contact.
        auto fresh = std::make_unique<WCKCoreDataAddressBook>(book.get());
        store = fresh.get();
        WCKAddressBook::setSharedAddressBook(std::move(fresh));
        contact = person(dora);
        ASSERT_TRUE(contact);

        platform::ClassRegistry::registerClass(QStringLiteral("WABContactController"),
                                               [this] { return &largeType; });
        platform::ClassRegistry::registerClass(QStringLiteral("WABPhoneController"), [this] { return &phone; });
        WABKExternalActions::setUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
        WABKExternalActions::setMailSender([this](const QStringList &addresses, bool editor) {
            mailed << (editor ? QStringLiteral("editor:") : QStringLiteral("mail:")) + addresses.join(',');
            return true;
        });
        WABKExternalActions::setTemplateMailSender([this](const WABKExternalActions::TemplateMail &mail) {
            templateMails << mail;
            return true;
        });
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts << request.messageText;
            alertRequests << request;
            return platform::AlertAnswer{0, false};
        });
    }

    void TearDown() override
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactController"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABPhoneController"));
        WABKExternalActions::setUrlOpener({});
        WABKExternalActions::setMailSender({});
        WABKExternalActions::setTemplateMailSender({});
        platform::Alert::setResponder({});
        wcktest::SeededStore::TearDown();
    }

    // A loaded details view of the contact.
    std::unique_ptr<WABKDetailsView> makeView(const WCKPersonPtr &shown, const QSize &size = QSize(420, 900))
    {
        auto view = std::make_unique<WABKDetailsView>(size);
        view->loadDetailsView();
        view->bindContact(shown);
        view->show();
        QCoreApplication::processEvents();
        return view;
    }

    // The entry row of a stored index.
    static WABKRolloverLabelEditableRowView *rowOfIndex(WABKSetRowView *group, int index)
    {
        for (WABKRolloverLabelEditableRowView *row : group->entryRows())
            if (row->tag() == index)
                return row;
        return nullptr;
    }

    // The values of a group's entry rows, top to bottom.
    static QStringList shownValues(WABKSetRowView *group)
    {
        QStringList values;
        for (WABKRolloverLabelEditableRowView *row : group->entryRows())
            values << group->observedMultiValue().valueAtIndex(row->tag()).toString();
        return values;
    }

    platform::ABPersonPtr dora;
    WCKPersonPtr contact;
    LargeTypeRecorder largeType;
    PhoneRecorder phone;
    QList<QUrl> opened;
    QStringList mailed;
    QList<WABKExternalActions::TemplateMail> templateMails;
    QStringList alerts;
    QList<platform::AlertRequest> alertRequests;
};

} // namespace abdtest
