#include "PhoneFixture.h"

#include "WABCallPanel.h"

#include "WexaContactKit/tests/WCKTestBook.h"

#include "platform/testmain/GalleryHelper.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

// A phone of the test: records the calls it is asked to place.
class RecordingPhone : public WABPhonePluginBase
{
public:
    explicit RecordingPhone(bool usable = true)
        : m_usable(usable)
    {
        setUniqueId(usable ? QStringLiteral("test-phone") : QStringLiteral("test-phone-off"));
        setName(usable ? QStringLiteral("Desk Phone") : QStringLiteral("Old Modem"));
    }
    bool canBeUsed() const override { return m_usable; }
    QString status() const override { return m_usable ? QStringLiteral("Available") : QStringLiteral("No Modem found"); }
    QString phoneNumberPrefix() const override { return QStringLiteral("0"); }
    void callPerson(const WCKPersonPtr &person, const QString &labelUid, const QString &number) override
    {
        WABPhonePluginBase::callPerson(person, labelUid, number);
        calls << number;
        labels << labelUid;
    }
    QStringList calls, labels;

private:
    bool m_usable;
};

class PhoneHostBook : public wcktest::SeededStore
{
protected:
    void SetUp() override
    {
        wcktest::SeededStore::SetUp();
        alice->setValueForProperty(wcktest::multi({{platform::kABPhoneMobileLabel, QStringLiteral("+33 6 12 34 56 78")},
                                                   {platform::kABWorkLabel, QStringLiteral("01 40 00 00 01")}}),
                                   platform::kABPhoneProperty);
        bob->setValueForProperty(wcktest::multi({{platform::kABHomeLabel, QStringLiteral("555-0100")}}),
                                 platform::kABPhoneProperty);
        ASSERT_TRUE(book->save());
        store->reloadFromAppleAB();
    }
};

TEST_F(PhoneHostBook, TheOwnerOfANumberIsFoundByItsDigits)
{
    const struct
    {
        const char *number;
        const char *owner; // "alice", "bob" or nullptr for the unknown person
        const char *label;
    } cases[] = {
        {"06 12 34 56 78", "alice", "_$!<Mobile>!$_"}, // national form of an international number
        {"+33612345678", "alice", "_$!<Mobile>!$_"},
        {"(555) 0100", "bob", "_$!<Home>!$_"},
        {"0100", nullptr, nullptr}, // a few digits match nothing
        {"", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        const WCKPersonPtr found = WABPhoneController::searchPersonMatchingPhoneNumber(QString::fromLatin1(c.number));
        if (!c.owner) {
            EXPECT_EQ(found, WABPhoneController::unknownPerson());
            continue;
        }
        const WCKPersonPtr expected = person(QLatin1String(c.owner) == QLatin1String("alice") ? alice : bob);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->uniqueId(), expected->uniqueId());
        const QString labelUid = WABPhoneController::searchLabelUidForPerson(found, QString::fromLatin1(c.number));
        const auto phones = platform::ABMultiValue::fromVariant(found->valueForProperty(platform::kABPhoneProperty));
        ASSERT_TRUE(phones);
        EXPECT_EQ(phones->labelAtIndex(phones->indexForIdentifier(labelUid)), QString::fromLatin1(c.label));
    }
}

// Callers that reach the host by name hold the contact in a variant, as a
// record (the communication views), as a person (the contact list, the
// sharing windows) or by its unique id (a task's follow-up): each opens the
// call panel.
TEST_F(PhoneHostBook, TheCallPanelOpensForARecordAPersonOrAnIdGivenByName)
{
    WABPhoneController *host = WABPhoneController::sharedInstance();
    const WCKPersonPtr contact = person(alice);
    for (const QVariant &form :
         {WCKRecordToVariant(contact), QVariant::fromValue(contact), QVariant(contact->uniqueId())}) {
        SCOPED_TRACE(form.metaType().name());
        if (host->callPanel())
            host->callPanel()->hide();
        ASSERT_TRUE(QMetaObject::invokeMethod(host, "displayCallPanelWithPerson", Qt::DirectConnection,
                                              Q_ARG(QVariant, form), Q_ARG(QString, QString()), Q_ARG(bool, false)));
        ASSERT_NE(host->callPanel(), nullptr);
        EXPECT_TRUE(host->callPanel()->isVisible());
    }
    // An id of no contact opens nothing.
    host->callPanel()->hide();
    QMetaObject::invokeMethod(host, "displayCallPanelWithPerson", Qt::DirectConnection,
                              Q_ARG(QVariant, QVariant(QStringLiteral("nobody:ABPerson"))), Q_ARG(QString, QString()),
                              Q_ARG(bool, false));
    EXPECT_FALSE(host->callPanel()->isVisible());
    host->callPanel()->hide();
}

TEST_F(PhoneHostBook, CallPanelShowsTheContactAndCallsTheChosenNumber)
{
    RecordingPhone phone, off(false);
    const WCKPersonPtr contact = person(alice);
    const auto phones = platform::ABMultiValue::fromVariant(contact->valueForProperty(platform::kABPhoneProperty));
    ASSERT_TRUE(phones);
    const QString workUid = phones->identifierAtIndex(1);

    WABCallPanel panel;
    panel.setCall(contact, workUid, {&off, &phone}, &phone);
    panel.resize(420, panel.sizeHint().height());
    EXPECT_EQ(panel.selectedNumber(), QStringLiteral("01 40 00 00 01"));
    EXPECT_EQ(panel.dialString(), QStringLiteral("001 40 00 00 01"));
    EXPECT_EQ(WABCallPanel::initialsOf(QStringLiteral("Alice Martin")), QStringLiteral("AM"));

    const QImage image = galleryGrab(panel);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("phone-call-panel"), image));
    // The drawn picture: the blue disc with the initials, at the top left.
    const QColor disc = image.pixelColor(panel.findChild<QLabel *>()->geometry().topLeft() + QPoint(8, 28));
    EXPECT_GT(disc.blue(), disc.red() + 40);

    // The unusable phone cannot be chosen to call.
    auto *phonesBox = panel.findChild<QComboBox *>(QStringLiteral("phones"));
    phonesBox->setCurrentIndex(0);
    QPushButton *callButton = nullptr;
    for (QPushButton *button : panel.findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Call"))
            callButton = button;
    ASSERT_TRUE(callButton);
    EXPECT_FALSE(callButton->isEnabled());
    phonesBox->setCurrentIndex(1);
    ASSERT_TRUE(callButton->isEnabled());
    callButton->click();
    EXPECT_EQ(phone.calls, QStringList{QStringLiteral("01 40 00 00 01")});
    EXPECT_EQ(phone.labels, QStringList{workUid});
    EXPECT_TRUE(off.calls.isEmpty());
}

TEST(PhoneHostLoading, OnlyPhonePluginsAreLoaded)
{
    QTemporaryDir folder;
    QFile junk(folder.filePath(QStringLiteral("libjunk.so")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    EXPECT_EQ(WABPhoneController::sharedInstance()->loadPlugins(folder.path()), 0);
    EXPECT_EQ(WABPhoneController::sharedInstance()->loadPlugins(folder.filePath(QStringLiteral("missing"))), 0);
}

} // namespace
