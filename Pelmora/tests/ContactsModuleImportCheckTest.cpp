// The duplicate check of contact imports: which contacts of the book count
// as namesakes of a new card, the confirmation sheet's texts, and what its
// three answers do for a paste, a drop and vCard files.

#include "ContactsModuleFixture.h"

#include "WABContactImportCheck.h"
#include "WABImportController.h"
#include "WABImportModel.h"

#include "WCKEditableCopyPerson.h"
#include "WCKVCardReader.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QScopeGuard>

using namespace platform;

namespace {

// A card of an import: not in the store.
WCKPersonPtr card(const QString &first, const QString &last, const QString &organization = {}, bool company = false)
{
    WCKPersonPtr person = WCKEditableCopyPerson::copyOfPerson(*WCKPerson::create());
    if (!first.isEmpty())
        person->setValueForProperty(first, kABFirstNameProperty);
    if (!last.isEmpty())
        person->setValueForProperty(last, kABLastNameProperty);
    if (!organization.isEmpty())
        person->setValueForProperty(organization, kABOrganizationProperty);
    if (company)
        person->setValueForProperty(qlonglong(1), kABPersonFlags);
    return person;
}

QByteArray vCard(const QString &first, const QString &last)
{
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:%2;%1;;;\r\nFN:%1 %2\r\nEND:VCARD\r\n").arg(first, last).toUtf8();
}

class ContactsModuleImportCheck : public ContactsModuleTest
{
protected:
    void SetUp() override
    {
        ContactsModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            asked << request;
            return platform::AlertAnswer{answer, false};
        });
    }

    QList<platform::AlertRequest> asked;
    int answer = 0;
};

TEST_F(ContactsModuleImportCheck, NamesakesAreFoundByOrganisationForCompaniesElseByBothNames)
{
    addPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    addPerson(QString(), QStringLiteral("Lee"));
    addPerson(QStringLiteral("Tom"), QString(), [](WCKPerson &p) {
        p.setValueForProperty(QStringLiteral("Globex"), kABOrganizationProperty);
    });
    for (const char *first : {"Bob", "Amy"})
        addPerson(QString::fromLatin1(first), QStringLiteral("Roe"), [](WCKPerson &p) {
            p.setValueForProperty(QStringLiteral("Initech"), kABOrganizationProperty);
        });
    // One import of all the cards: each card's namesakes whatever the
    // others are, the same key twice included.
    const struct
    {
        WCKPersonPtr card;
        QStringList found;
    } cases[] = {
        {card("Ann", "Lee"), {"Ann Lee"}},
        {card("ann", "Lee"), {}},                                  // names compare exactly
        {card("", "Lee"), {"Lee"}},                                // a missing first name must be missing too
        {card("Ann", ""), {}},
        {card("", "", "Acme", true), {"Carol Durand"}},            // a company by its organisation
        {card("Tom", "", "Acme", false), {"Tom"}},                 // a person with an organisation: by names
        {card("", "", "Globex", true), {"Tom"}},                   // the same contact for a company card too
        {card("", "", "Initech", true), {"Amy Roe", "Bob Roe"}},   // every contact of the organisation
        {card("Ann", "Lee", "", true), {"Ann Lee"}},               // a company without organisation: by names
        {card("Ann", "Lee"), {"Ann Lee"}},                         // a key a card before holds
        {card("", "", "Initech", true), {"Amy Roe", "Bob Roe"}},
        {card("", "", "", true), {}},
        {card("", ""), {}},
        {nullptr, {}},
    };
    QList<WCKPersonPtr> cards;
    for (const auto &c : cases)
        cards << c.card;
    const QList<QList<WCKPersonPtr>> found = WABContactImportCheck::candidates(store->people(), cards);
    ASSERT_EQ(found.size(), cards.size());
    for (qsizetype i = 0; i < cards.size(); ++i) {
        QStringList namesakes = names(found[i]);
        namesakes.sort();
        EXPECT_EQ(namesakes, cases[i].found) << "card " << i;
    }
    EXPECT_TRUE(WABContactImportCheck::candidates({}, cards).at(0).isEmpty()) << "an empty book has no namesakes";
}

TEST_F(ContactsModuleImportCheck, TheSheetNamesTheCardsAndTheDuplicates)
{
    const struct
    {
        int cards, duplicates;
        const char *title;
        const char *message;
        int buttons;
    } cases[] = {
        {1, 0, "Adding 1 contact", "", 2},
        {3, 0, "Adding 3 contacts", "", 2},
        {1, 1, "Importation of 1 contact", "1 card is a duplicate and will be added", 3},
        {3, 1, "Importation of 3 contacts", "1 card is a duplicate and will be added", 3},
        {3, 2, "Importation of 3 contacts", "2 cards are duplicates and will be added", 3},
    };
    for (const auto &c : cases) {
        const WABContactImportCheck::Sheet sheet = WABContactImportCheck::sheet(c.cards, c.duplicates);
        EXPECT_EQ(sheet.title, QString::fromLatin1(c.title));
        EXPECT_EQ(sheet.message, QString::fromLatin1(c.message));
        EXPECT_EQ(sheet.buttons.size(), c.buttons);
        EXPECT_EQ(sheet.offersReview, c.duplicates > 0);
    }
}

TEST_F(ContactsModuleImportCheck, APasteWithANamesakeAsksAndAddAddsAllThree)
{
    WABAddressBookController &book = startList();
    const qsizetype before = store->people().size();
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/vcard"), vCard("Ann", "Lee") + vCard("Dave", "Petit") + vCard("Tom", "Kay"));
    QApplication::clipboard()->setMimeData(data.release());

    // Cancel adds nothing.
    answer = 2;
    EXPECT_TRUE(book.paste().isEmpty());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].messageText, "Importation of 3 contacts");
    EXPECT_EQ(asked[0].informativeText, "1 card is a duplicate and will be added");
    EXPECT_EQ(asked[0].buttons, QStringList({"Add", "Review Importing...", "Cancel"}));
    EXPECT_EQ(store->people().size(), before);

    answer = 0;
    const QList<WCKPersonPtr> added = book.paste();
    EXPECT_EQ(added.size(), 3);
    EXPECT_EQ(store->people().size(), before + 3) << "duplicates included";
    EXPECT_EQ(names(book.importArray()), names(added));
}

TEST_F(ContactsModuleImportCheck, PastingThisListsOwnCopyAddsAtOnceAndSelectsTheCopies)
{
    WABAddressBookController &book = startList();
    const QList<WCKPersonPtr> copied = book.displayedContacts().mid(0, 2);
    ASSERT_EQ(copied.size(), 2);
    book.selectContacts(copied);
    ASSERT_TRUE(book.copySelection());
    ASSERT_TRUE(book.clipboardHoldsOwnCopy());
    const qsizetype before = store->people().size();

    // Each copy is a namesake of its original, yet nothing is asked.
    const QList<WCKPersonPtr> added = book.paste();
    EXPECT_TRUE(asked.isEmpty());
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(store->people().size(), before + 2);
    EXPECT_EQ(names(added), names(copied));
    EXPECT_FALSE(added.contains(copied.first()));
    EXPECT_EQ(names(book.importArray()), names(added));
    EXPECT_EQ(book.selectedObjects(), added) << "the added copies are the selection";

    // The same vCard text put there by another program is an import from elsewhere.
    auto foreign = std::make_unique<QMimeData>();
    foreign->setData(QStringLiteral("text/vcard"), QApplication::clipboard()->mimeData()->data(QStringLiteral("text/vcard")));
    QApplication::clipboard()->setMimeData(foreign.release());
    EXPECT_FALSE(book.clipboardHoldsOwnCopy());
    answer = 2; // Cancel
    EXPECT_TRUE(book.paste().isEmpty());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].messageText, "Importation of 2 contacts");
    EXPECT_EQ(store->people().size(), before + 2);
}

TEST_F(ContactsModuleImportCheck, CutCopiesThenDeletesAndThePasteBringsTheContactBack)
{
    WABAddressBookController &book = startList();
    const WCKPersonPtr cut = book.displayedContacts().value(0);
    ASSERT_TRUE(cut);
    const QString name = cut->displayName();
    const qsizetype before = store->people().size();
    book.selectContacts({cut});
    answer = 0; // the delete question's "Delete"
    book.cut(nullptr);
    EXPECT_EQ(store->people().size(), before - 1);
    EXPECT_FALSE(store->people().contains(cut));
    const qsizetype askedBefore = asked.size();

    const QList<WCKPersonPtr> back = book.paste();
    EXPECT_EQ(asked.size(), askedBefore) << "our own copy is not asked about";
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back.first()->displayName(), name);
    EXPECT_EQ(store->people().size(), before);

    // Nothing selected: cut neither copies nor deletes.
    book.selectContacts({});
    book.cut(nullptr);
    EXPECT_EQ(store->people().size(), before);
}

TEST_F(ContactsModuleImportCheck, ReviewHandsTheCardsAndTheirNamesakesToTheImportReview)
{
    WABAddressBookController &book = startList();
    WABImportController *review = WABImportController::sharedInstance();
    // The review is reached by name; the program's own registration comes back afterwards.
    const bool wasRegistered = platform::ClassRegistry::isRegistered(QStringLiteral("WABImportController"));
    platform::ClassRegistry::registerClass(QStringLiteral("WABImportController"), [review] { return review; });
    const auto restore = qScopeGuard([wasRegistered] {
        if (wasRegistered)
            platform::ClassRegistry::registerClass(QStringLiteral("WABImportController"),
                                                   [] { return WABImportController::sharedInstance(); });
        else
            platform::ClassRegistry::unregisterClass(QStringLiteral("WABImportController"));
    });
    QList<QList<WCKPersonPtr>> handed;
    review->setImportSink([&handed](const QList<WCKPersonPtr> &people) { handed << people; });
    review->model()->clearModel();
    const qsizetype before = store->people().size();

    answer = 1;
    EXPECT_TRUE(book.addContacts({card("Dave", "Petit"), card("Tom", "Kay")}).isEmpty());
    EXPECT_EQ(store->people().size(), before) << "nothing is added before the review ends";
    EXPECT_EQ(names(review->noReviewedArray()), QStringList{"Tom Kay"});
    ASSERT_NE(review->selectedPair(), nullptr);
    review->importValidButtonActivated();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(names(handed[0]).count("Tom Kay"), 1) << "the card without namesake is added once the review ends";
    review->setImportSink({});
    review->model()->clearModel();
    if (review->panel())
        review->panel()->close();
}

TEST_F(ContactsModuleImportCheck, DroppedVCardDataAndFilesGoThroughTheCheck)
{
    WABAddressBookController &book = startList();
    const qsizetype before = store->people().size();
    QMimeData drop;
    drop.setData(QStringLiteral("text/vcard"), vCard("Zoe", "Marsh"));
    answer = 1; // "Cancel" of the two-button sheet
    EXPECT_TRUE(book.acceptListDrop(&drop));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].messageText, "Adding 1 contact");
    EXPECT_EQ(store->people().size(), before);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("two.vcf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(vCard("Zoe", "Marsh") + vCard("Alice", "Martin"));
    file.close();
    answer = 0;
    EXPECT_EQ(book.importVCardFiles({path}).size(), 2);
    EXPECT_EQ(asked.last().messageText, "Importation of 2 contacts");
    EXPECT_EQ(store->people().size(), before + 2);

    // A card's picture comes along, given inline or as a data URI.
    const QByteArray png = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
    const QString pictures = folder.filePath(QStringLiteral("pictures.vcf"));
    QFile picturesFile(pictures);
    ASSERT_TRUE(picturesFile.open(QIODevice::WriteOnly));
    picturesFile.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Plain;Pat;;;\r\nFN:Pat Plain\r\nPHOTO;ENCODING=b;TYPE=PNG:" + png
                       + "\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:Nora Quill\r\n"
                         "PHOTO;VALUE=uri:data:image/png;base64\\," + png + "\r\nEND:VCARD\r\n");
    picturesFile.close();
    const QList<WCKPersonPtr> pictured = book.importVCardFiles({pictures});
    ASSERT_EQ(pictured.size(), 2);
    for (const WCKPersonPtr &person : pictured)
        EXPECT_EQ(person->imageData(), QByteArray::fromBase64(png)) << person->displayName().toStdString();

    // Nothing read asks nothing.
    asked.clear();
    EXPECT_TRUE(book.addContacts({}).isEmpty());
    EXPECT_TRUE(asked.isEmpty());
}

TEST(ContactVCardEncoding, AutomaticFollowsTheBomThenCharsetThenUtf8ElseMacRoman)
{
    const QString name = QStringLiteral("Zoë Müller");
    const QByteArray utf8 = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + name.toUtf8() + "\r\nN:Müller;Zoë;;;\r\nEND:VCARD\r\n";
    QByteArray utf16 = "\xFF\xFE";
    {
        const QString text = QString::fromUtf8(utf8);
        utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }
    const QByteArray latin1 = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN;CHARSET=ISO-8859-1:Zo\xEB M\xFCller\r\nN;CHARSET=ISO-8859-1:M\xFCller;Zo\xEB;;;\r\nEND:VCARD\r\n";
    // Mac OS Roman: e-diaeresis 0x91, u-diaeresis 0x9F.
    const QByteArray roman = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Zo\x91 M\x9Fller\r\nN:M\x9Fller;Zo\x91;;;\r\nEND:VCARD\r\n";
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {{"UTF-8 without BOM", utf8},
                 {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8},
                 {"UTF-16 with BOM", utf16},
                 {"CHARSET=ISO-8859-1", latin1},
                 {"Mac OS Roman", roman}};
    QTemporaryDir folder;
    for (const auto &c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.what).replace(QLatin1Char(' '), QLatin1Char('_')));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const QList<WCKPersonPtr> people = WCKVCardReader::peopleFromVCardFile(path);
        ASSERT_EQ(people.size(), 1) << c.what;
        EXPECT_EQ(people[0]->valueForProperty(kABLastNameProperty).toString(), QStringLiteral("Müller")) << c.what;
        EXPECT_EQ(people[0]->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Zoë")) << c.what;
    }
}

TEST(ContactVCardFile, AFileThatCannotBeReadSaysWhy)
{
    QTemporaryDir folder;
    const QString card = folder.filePath(QStringLiteral("card.vcf"));
    {
        QFile file(card);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nFN:Ann Lee\r\nEND:VCARD\r\n");
    }
    const QString link = folder.filePath(QStringLiteral("link.vcf"));
    ASSERT_TRUE(QFile::link(card, link));
    const QString huge = folder.filePath(QStringLiteral("huge.vcf"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(WCKVCardReader::maxVCardBytes + 1));
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.vcf")));
    const struct
    {
        QString path;
        WCKVCardReader::FileError error;
        qsizetype cards;
    } cases[] = {{card, WCKVCardReader::FileError::None, 1},
                 {link, WCKVCardReader::FileError::Link, 0},
                 {huge, WCKVCardReader::FileError::TooLarge, 0},
                 {folder.filePath(QStringLiteral("folder.vcf")), WCKVCardReader::FileError::NotAFile, 0},
                 {folder.filePath(QStringLiteral("missing.vcf")), WCKVCardReader::FileError::NotAFile, 0}};
    for (const auto &c : cases) {
        const WCKVCardReader::FileCards read = WCKVCardReader::readVCardFile(c.path);
        EXPECT_EQ(read.error, c.error) << c.path.toStdString();
        EXPECT_EQ(read.people.size(), c.cards) << c.path.toStdString();
        EXPECT_EQ(WCKVCardReader::describe(read).isEmpty(), c.error == WCKVCardReader::FileError::None);
    }
}

} // namespace
