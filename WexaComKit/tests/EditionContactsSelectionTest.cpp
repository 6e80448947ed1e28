// A communication written while contacts are selected in the contacts module
// concerns them; a record that already names people keeps its own.
#include "ComFixture.h"

#include "WCMKCallEditionController.h"
#include "WCMKCoreCall.h"
#include "WCMKFaxEditionController.h"
#include "WCMKCoreRecord.h"
#include "WCMKEditionRegistration.h"
#include "WCMKRecordEditionController.h"

#include "platform/foundation/ClassRegistry.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/addressbook/ABGlobals.h"
#include <gtest/gtest.h>

// Stand-ins under the names the editor asks for.
class WABAddressBookController : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QStringList selectedContactUniqueIds() const { return selected; }
    QStringList selected;
};

class SelectionMenuStandIn : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject *activeSubController() const { return active; }
    QObject *active = nullptr;
};

namespace {

class ComEditionSelection : public ComFixture
{
protected:
    void SetUp() override
    {
        ComFixture::SetUp();
        wcmkRegisterEditionControllers();
        for (const auto &[id, name] : {std::pair{"zoe", "Zoe Zimmer"}, {"adam", "Adam Abel"}, {"mia", "Mia Moor"}})
            contacts->contacts.insert(QString::fromLatin1(id), {QString::fromLatin1(name), {}, {}});
        platform::ClassRegistry::registerClass(QStringLiteral("WABMenuController"), [this] { return &menus; });
    }
    void TearDown() override
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABMenuController"));
        ComFixture::TearDown();
    }
    std::unique_ptr<WCMKRecordEditionController> edit(WCMKCoreRecord *record, const QString &entity = {})
    {
        auto editor = std::make_unique<WCMKRecordEditionController>();
        editor->setEditedRecordEntity(entity);
        editor->setEditedRecord(record);
        editor->editRecord(record);
        return editor;
    }
    static QString senderOf(const WCMKCoreRecord *record)
    {
        return record->sender() ? record->sender()->valueForKey(QStringLiteral("uniqueId")).toString() : QString();
    }
    static QSet<QString> recipientsOf(const WCMKCoreRecord *record)
    {
        QSet<QString> ids;
        for (const platform::ManagedObject *person : record->recipients())
            ids.insert(person->valueForKey(QStringLiteral("uniqueId")).toString());
        return ids;
    }

    WABAddressBookController addressBook;
    QObject otherModule;
    SelectionMenuStandIn menus;
};

} // namespace

TEST_F(ComEditionSelection, ANewRecordConcernsTheSelectedContactsOnlyFromTheAddressBook)
{
    addressBook.selected = {QStringLiteral("mia"), QStringLiteral("adam")};
    struct Case
    {
        QObject *active;
        bool showTab;
        QString sender;
        QSet<QString> recipients;
    } cases[] = {
        // Saved without opening the people tab, then with it open.
        {&addressBook, false, QStringLiteral("mia"), {QStringLiteral("adam")}},
        {&addressBook, true, QStringLiteral("mia"), {QStringLiteral("adam")}},
        // Another module is active: nobody is added.
        {&otherModule, false, QString(), {}},
        {nullptr, false, QString(), {}},
    };
    for (const Case &c : cases) {
        menus.active = c.active;
        auto editor = edit(nullptr, QStringLiteral("Call"));
        editor->directionPopUp()->setCurrentIndex(0);
        if (c.showTab) {
            editor->showRelatedPeople();
            EXPECT_EQ(editor->relatedPeople().concernedInAdditionOrder(),
                      (QStringList{QStringLiteral("mia"), QStringLiteral("adam")}));
        }
        auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
        call->setDirection(0);
        editor->saveToRecord(call);
        EXPECT_EQ(senderOf(call), c.sender) << c.showTab;
        EXPECT_EQ(recipientsOf(call), c.recipients) << c.showTab;
    }
}

TEST_F(ComEditionSelection, ARecordThatNamesPeopleKeepsThemWhateverIsSelected)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setDirection(1);
    {
        menus.active = nullptr;
        auto editor = edit(nullptr, QStringLiteral("Call"));
        editor->directionPopUp()->setCurrentIndex(1);
        editor->showRelatedPeople();
        editor->addContacts({QStringLiteral("zoe")});
        editor->saveToRecord(call);
    }
    ASSERT_EQ(recipientsOf(call), QSet<QString>{QStringLiteral("zoe")});

    addressBook.selected = {QStringLiteral("mia")};
    menus.active = &addressBook;
    auto editor = edit(call);
    editor->saveToRecord(call);
    EXPECT_EQ(recipientsOf(call), QSet<QString>{QStringLiteral("zoe")});
    editor->showRelatedPeople();
    EXPECT_EQ(editor->relatedPeople().related(), QStringList{QStringLiteral("zoe")});
}

// The people tab of a stored record that names nobody starts empty, whatever
// the contacts module has selected, and saving it names nobody still.
TEST_F(ComEditionSelection, AStoredRecordNamingNobodyShowsNobodyConcerned)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setDirection(1);
    addressBook.selected = {QStringLiteral("mia")};
    menus.active = &addressBook;
    auto editor = edit(call);
    editor->showRelatedPeople();
    EXPECT_TRUE(editor->relatedPeople().related().isEmpty());
    EXPECT_TRUE(editor->relatedPeople().available().contains(QStringLiteral("mia")));
    editor->saveToRecord(call);
    EXPECT_TRUE(recipientsOf(call).isEmpty());
}

#include "EditionContactsSelectionTest.moc"

// A new call or fax starts from the number of the one contact selected in
// the contacts module: a call its main number, a fax its work fax, else its
// home fax, else its main number. Two contacts, or another module: none.
TEST_F(ComEditionSelection, ANewCallOrFaxStartsFromTheSelectedContactsNumber)
{
    contacts->phones.insert(QStringLiteral("mia"), {QStringLiteral("0611")});
    contacts->labelledPhones.insert(QStringLiteral("mia"), {{platform::kABPhoneHomeFAXLabel, QStringLiteral("0188")},
                                                            {platform::kABPhoneWorkFAXLabel, QStringLiteral("0199")}});
    contacts->phones.insert(QStringLiteral("zoe"), {QStringLiteral("0622")});
    menus.active = &addressBook;
    const auto callNumber = [this] {
        auto editor = edit(nullptr, QStringLiteral("Call"));
        return qobject_cast<WCMKCallEditionController *>(editor->subEditionController())->phoneNumber()->text();
    };
    const auto faxNumber = [this] {
        auto editor = edit(nullptr, QStringLiteral("Fax"));
        return qobject_cast<WCMKFaxEditionController *>(editor->subEditionController())->faxNumber()->text();
    };
    addressBook.selected = {QStringLiteral("mia")};
    EXPECT_EQ(callNumber(), QStringLiteral("0611"));
    EXPECT_EQ(faxNumber(), QStringLiteral("0199"));
    addressBook.selected = {QStringLiteral("zoe")};
    EXPECT_EQ(faxNumber(), QStringLiteral("0622")) << "no fax number: the main one";
    addressBook.selected = {QStringLiteral("mia"), QStringLiteral("zoe")};
    EXPECT_TRUE(callNumber().isEmpty());
    addressBook.selected = {QStringLiteral("mia")};
    menus.active = &otherModule;
    EXPECT_TRUE(callNumber().isEmpty());

    // A stored call keeps its own number.
    menus.active = &addressBook;
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setValueForProperty(QStringLiteral("0700"), kWCMKCallPhoneNumberProperty);
    auto editor = edit(call);
    EXPECT_EQ(qobject_cast<WCMKCallEditionController *>(editor->subEditionController())->phoneNumber()->text(),
              QStringLiteral("0700"));
}
