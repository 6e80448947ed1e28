#include "WCMKPersonCompletion.h"
#include "WCMKPersonDirectory.h"
#include "WCMKRolloverPersonEditableRowView.h"
#include "WTKARTokenField.h"
#include "WTKRollOverButton.h"
#include "WTKSteadyImageView.h"
#include "ScopedNamedImages.h"

#include "WCKAddressBook.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPerson.h"

#include "platform/testmain/GalleryHelper.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <QAbstractItemView>
#include <QMenu>
#include <QTest>

using WCMKPersonCompletion::Candidate;

namespace {

// People of a test: id -> first name, full name, addresses.
struct Person
{
    QString first;
    QString full;
    QStringList emails;
    bool company = false;
};

class FakeDirectory : public WCMKPersonDirectory
{
public:
    QHash<QString, Person> people;

    QList<Candidate> search(const QString &typed, bool *byAddress) const override
    {
        QList<Candidate> out;
        *byAddress = false;
        for (auto it = people.cbegin(); it != people.cend(); ++it)
            if (it->first.startsWith(typed))
                out.append({it.key(), it->full, it->first, it->emails});
        if (!out.isEmpty())
            return out;
        *byAddress = true;
        for (auto it = people.cbegin(); it != people.cend(); ++it)
            if (std::any_of(it->emails.cbegin(), it->emails.cend(), [&](const QString &e) { return e.startsWith(typed); }))
                out.append({it.key(), it->full, QString(), it->emails});
        return out;
    }
    QString displayName(const QVariant &p) const override { return people.value(p.toString()).full; }
    QString displayFullName(const QVariant &p) const override { return people.value(p.toString()).full; }
    QStringList emails(const QVariant &p) const override { return people.value(p.toString()).emails; }
    bool isCompany(const QVariant &p) const override { return people.value(p.toString()).company; }
};

class RecordingHost : public QObject, public WCMKRolloverPersonEditableRowDelegate
{
    Q_OBJECT
public:
    QStringList calls;
    void updatePerson(const QVariant &person, WCMKRolloverPersonEditableRowView *) override
    {
        calls << QStringLiteral("person:") + (person.isValid() ? person.toString() : QStringLiteral("none"));
    }
    void updateEmail(const QString &address, WCMKRolloverPersonEditableRowView *) override
    {
        calls << QStringLiteral("email:") + address;
    }
    void createRowViewFromRowView(WCMKRolloverPersonEditableRowView *) override { calls << QStringLiteral("create"); }
};

std::shared_ptr<FakeDirectory> directory()
{
    auto d = std::make_shared<FakeDirectory>();
    d->people.insert(QStringLiteral("ann"), {QStringLiteral("Anne"), QStringLiteral("Anne Martin"),
                                             {QStringLiteral("anne@home.org"), QStringLiteral("am@work.com"),
                                              QStringLiteral("anne.m@club.net")}});
    d->people.insert(QStringLiteral("andy"), {QStringLiteral("Andy"), QStringLiteral("Andy Roux"),
                                              {QStringLiteral("andy@roux.fr")}});
    d->people.insert(QStringLiteral("ann2"), {QStringLiteral("Ann"), QStringLiteral("Ann Lee"),
                                              {QStringLiteral("ann@lee.org")}});
    d->people.insert(QStringLiteral("acme"), {QStringLiteral("Acme"), QStringLiteral("Acme Corp"), {}, true});
    return d;
}

struct RowFixture
{
    RecordingHost host;
    std::shared_ptr<FakeDirectory> people = directory();
    WCMKRolloverPersonEditableRowView row{QRect(0, 0, 300, 20)};
    RowFixture()
    {
        row.setDirectory(people);
        row.setDelegate(&host);
    }
};

} // namespace

TEST(PersonCompletion, ByNameSkipsTheExactNameAndOffersEveryAddress)
{
    const auto d = directory();
    bool byAddress = false;
    const auto entries = WCMKPersonCompletion::entries(QStringLiteral("Ann"), d->search(QStringLiteral("Ann"), &byAddress),
                                                       byAddress);
    QStringList titles;
    for (const auto &e : entries)
        titles << e.title;
    // "Ann" herself equals the typed text; Anne offers her three addresses.
    EXPECT_EQ(titles, (QStringList{"Anne Martin (am@work.com)", "Anne Martin (anne.m@club.net)",
                                   "Anne Martin (anne@home.org)"}));
    EXPECT_EQ(entries[0].address, QStringLiteral("am@work.com"));
    EXPECT_EQ(entries[0].person.toString(), QStringLiteral("ann"));
}

TEST(PersonCompletion, ByAddressKeepsOnlyMatchingAddresses)
{
    const QList<Candidate> candidates{{QStringLiteral("ann"), QStringLiteral("Anne Martin"), QString(),
                                       {QStringLiteral("anne@home.org"), QStringLiteral("am@work.com")}}};
    const auto entries = WCMKPersonCompletion::entries(QStringLiteral("am@"), candidates, true);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].title, QStringLiteral("am@work.com (Anne Martin)"));
    // Case is respected when matching addresses.
    EXPECT_TRUE(WCMKPersonCompletion::entries(QStringLiteral("AM@"), candidates, true).isEmpty());
    EXPECT_FALSE(WCMKPersonCompletion::opensList(1));
    EXPECT_TRUE(WCMKPersonCompletion::opensList(2));
}

// The row's own directory searches the shared contact store: the first name
// when first names are shown first, else the last name, as a prefix with
// case respected; when no name begins with the text, the addresses do.
TEST(PersonTokenRow, CompletionSearchesTheContactStoreByTheNameShownFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WCKPerson::loadDefaultProperties();
    platform::ABAddressBook book(dir.filePath(QStringLiteral("AddressBook.sqlite")));
    ASSERT_TRUE(book.isOpen());
    const auto add = [&book](const char *first, const char *last, QStringList emails) {
        auto person = platform::ABPerson::create();
        person->setValueForProperty(QString::fromLatin1(first), platform::kABFirstNameProperty);
        person->setValueForProperty(QString::fromLatin1(last), platform::kABLastNameProperty);
        platform::ABMutableMultiValue values;
        for (const QString &email : emails)
            values.addValue(email, QStringLiteral("_$!<Work>!$_"));
        person->setValueForProperty(values.toVariant(), platform::kABEmailProperty);
        ASSERT_TRUE(book.addRecord(person));
    };
    add("Anne", "Martin", {QStringLiteral("anne@home.org"), QStringLiteral("am@work.com")});
    add("Ann", "Lee", {QStringLiteral("ann@lee.org")});
    add("Marc", "Annet", {QStringLiteral("marc@annet.fr"), QStringLiteral("mannet@club.net")});
    ASSERT_TRUE(book.save());
    WCKAddressBook::setSharedAddressBook(std::make_unique<WCKCoreDataAddressBook>(&book));
    const bool firstAndLast = WCKPerson::isFirstAndLast();

    struct Case
    {
        bool firstNamesFirst;
        const char *typed;
        QStringList titles;
    } cases[] = {
        // Ann Lee's first name is exactly the text: only Anne Martin is offered.
        {true, "Ann", {"Anne Martin (am@work.com)", "Anne Martin (anne@home.org)"}},
        // No first name begins with "Mart": nor does an address.
        {true, "Mart", {}},
        // Case respected: no first name begins with "ann", so the addresses do.
        {true, "ann", {"ann@lee.org (Ann Lee)", "anne@home.org (Anne Martin)"}},
        // Last names first: "Ann" finds Marc Annet by his last name.
        {false, "Ann", {"Annet Marc (mannet@club.net)", "Annet Marc (marc@annet.fr)"}},
        {false, "Mart", {"Martin Anne (am@work.com)", "Martin Anne (anne@home.org)"}},
        // Addresses that do not begin with the text are left out.
        {false, "ma", {"mannet@club.net (Annet Marc)", "marc@annet.fr (Annet Marc)"}},
    };
    for (const Case &c : cases) {
        WCKPerson::fullNameWithFirstAndLast(c.firstNamesFirst);
        WCMKRolloverPersonEditableRowView row(QRect(0, 0, 300, 20));
        row.controlTextDidChange(QString::fromLatin1(c.typed));
        EXPECT_EQ(row.completionTitles(), c.titles) << c.firstNamesFirst << c.typed;
    }
    WCKPerson::fullNameWithFirstAndLast(firstAndLast);
    WCKAddressBook::setSharedAddressBook(nullptr);
}

TEST(PersonTokenRow, ListOpensOnlyForTwoOrMore)
{
    RowFixture f;
    f.row.show();
    WTKARTokenField *field = f.row.tokenField();
    const int before = field->popUpCount();
    f.row.controlTextDidChange(QStringLiteral("And"));
    EXPECT_EQ(f.row.completionTitles(), QStringList{QStringLiteral("Andy Roux (andy@roux.fr)")});
    EXPECT_FALSE(field->isPopUpPending());
    f.row.controlTextDidChange(QStringLiteral("Anne"));
    EXPECT_EQ(f.row.completionTitles().size(), 0); // "Anne" is exactly her name
    f.row.controlTextDidChange(QStringLiteral("An"));
    EXPECT_EQ(f.row.completionTitles().size(), 5);
    EXPECT_TRUE(field->isPopUpPending() || field->popUpCount() > before);
}

TEST(PersonTokenRow, ChoiceAndTypedAddressReachTheHost)
{
    RowFixture f;
    f.row.controlTextDidChange(QStringLiteral("And"));
    f.row.controlTextDidEndEditing(QStringLiteral("Andy Roux (andy@roux.fr)"));
    EXPECT_EQ(f.host.calls, (QStringList{"person:andy", "email:andy@roux.fr"}));
    EXPECT_EQ(f.row.tokenField()->representedObject().toList().value(1).toString(), QStringLiteral("andy@roux.fr"));

    RowFixture g;
    g.row.controlTextDidEndEditing(QStringLiteral("x"));
    EXPECT_TRUE(g.host.calls.isEmpty());
    g.row.controlTextDidEndEditing(QStringLiteral("someone@else.org"));
    EXPECT_EQ(g.host.calls, (QStringList{"person:none", "email:someone@else.org"}));
}

// Typed, completed, chosen in the list with the keyboard, then Return: the
// host is told of the chosen person and address, not of the title as a
// bare address.
TEST(PersonTokenRow, AnItemChosenInTheListReachesTheHost)
{
    RowFixture f;
    f.row.show();
    f.row.setEdited(true);
    WTKARTokenField *field = f.row.tokenField();
    field->beginEditing();
    QTest::keyClicks(field->lineEdit(), QStringLiteral("An"));
    ASSERT_EQ(f.row.completionTitles().value(1), QStringLiteral("Ann Lee (ann@lee.org)"));
    QTRY_VERIFY(field->view()->isVisible()); // two or more: the list opens
    field->view()->setCurrentIndex(field->model()->index(1, 0));
    QTest::keyClick(field->view(), Qt::Key_Return);
    QTRY_VERIFY(!field->view()->isVisible());
    EXPECT_EQ(field->currentText(), QStringLiteral("Ann Lee (ann@lee.org)"));
    EXPECT_EQ(f.row.completionTitles().size(), 5); // the choice leaves the list as it was
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(f.host.calls, (QStringList{"person:ann2", "email:ann@lee.org"}));
    EXPECT_EQ(field->representedObject().toList(), (QVariantList{QStringLiteral("ann2"), QStringLiteral("ann@lee.org")}));
}

TEST(PersonTokenRow, EmailMenuSwitchesTheAddress)
{
    RowFixture f;
    f.row.setResultObject({QStringLiteral("ann"), QStringLiteral("am@work.com")});
    EXPECT_EQ(f.row.stringValueRepresentationForObject(f.row.tokenField()->representedObject()),
              QStringLiteral("Anne Martin"));
    QMenu *menu = f.row.contextualMenuForObject(f.row.tokenField()->representedObject());
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    menu->actions()[2]->trigger();
    EXPECT_EQ(f.host.calls, QStringList{QStringLiteral("email:anne.m@club.net")});
    EXPECT_EQ(f.row.tokenField()->representedObject().toList().value(1).toString(), QStringLiteral("anne.m@club.net"));
    // A person without addresses gives an empty menu.
    EXPECT_TRUE(f.row.contextualMenuForObject(QVariantList{QStringLiteral("acme"), QString()})->actions().isEmpty());
}

TEST(PersonTokenRow, ButtonsFollowEditingAndWidth)
{
    RowFixture f;
    f.row.setResultObject({QStringLiteral("andy"), QStringLiteral("andy@roux.fr")});
    EXPECT_TRUE(f.row.canBeEdited());
    f.row.setEdited(true);
    // In edition the token can be typed into, and the row is never hidden.
    EXPECT_TRUE(f.row.isEdited());
    EXPECT_TRUE(f.row.tokenField()->isEditable());
    EXPECT_FALSE(f.row.canBeHidden());
    EXPECT_FALSE(f.row.removeButton()->isHidden());
    EXPECT_FALSE(f.row.addButton()->isHidden());
    f.row.addButton()->click();
    EXPECT_EQ(f.host.calls, QStringList{QStringLiteral("create")});
    // The host keeps the default deleteRowViewFromRowView: the remove button does nothing.
    f.row.removeButton()->click();
    EXPECT_EQ(f.host.calls.size(), 1);
    const int addX = f.row.addButton()->x(), removeX = f.row.removeButton()->x();
    const qreal maxWidth = f.row.tokenField()->maxWidth();
    f.row.setMaxWidth(f.row.width() - 40);
    EXPECT_EQ(f.row.addButton()->x(), addX - 40);
    EXPECT_EQ(f.row.removeButton()->x(), removeX - 40);
    EXPECT_DOUBLE_EQ(f.row.tokenField()->maxWidth(), maxWidth - 40);
    f.row.setEdited(false);
    EXPECT_TRUE(f.row.removeButton()->isHidden());
    EXPECT_TRUE(f.row.addButton()->isHidden());
    // A label with a tag other than 0 offers no add button in edition.
    f.row.labelButton()->setProperty("tag", 1);
    f.row.setEdited(true);
    EXPECT_FALSE(f.row.removeButton()->isHidden());
    EXPECT_TRUE(f.row.addButton()->isHidden());
}

// Shown, the row may be hidden when it is folded or holds no token; the
// host's tag on the token field decides the add button when it asks.
TEST(PersonTokenRow, HidingAndTheAddButtonFollowTheTokenAndItsTag)
{
    RowFixture f;
    EXPECT_FALSE(f.row.isEdited());
    EXPECT_TRUE(f.row.expanded());
    EXPECT_TRUE(f.row.canBeHidden()); // expanded, no token
    f.row.setResultObject({QStringLiteral("andy"), QStringLiteral("andy@roux.fr")});
    EXPECT_FALSE(f.row.canBeHidden());
    f.row.setExpanded(false);
    EXPECT_TRUE(f.row.canBeHidden());

    f.row.tokenField()->setProperty("tag", 2);
    f.row.updateRowView();
    EXPECT_TRUE(f.row.addButton()->isHidden());
    f.row.tokenField()->setProperty("tag", 0);
    f.row.updateRowView();
    EXPECT_FALSE(f.row.addButton()->isHidden());
}

// The row fits its height to the token field: 5 points more for a field
// over 20 points, else 4, its top edge kept. Shown, the field sits 2 points
// above the bottom with the marker after it, centred; in edition the field
// keeps its place above the bottom.
TEST(PersonTokenRow, TheRowFitsItsHeightToTheToken)
{
    struct Case
    {
        int tokenHeight;
        bool edited;
        int rowHeight;
    } cases[] = {{24, false, 29}, {17, false, 21}, {24, true, 29}, {17, true, 21}};
    for (const Case &c : cases) {
        RowFixture f;
        f.row.setResultObject({QStringLiteral("andy"), QStringLiteral("andy@roux.fr")});
        f.row.move(0, 40);
        f.row.resize(300, 20);
        f.row.setEdited(c.edited);
        WTKARTokenField *field = f.row.tokenField();
        // The field grew or shrank in place, 2 points above the row's bottom.
        field->setGeometry(field->x(), f.row.height() - 2 - c.tokenHeight, field->width(), c.tokenHeight);
        const int bottomGap = f.row.height() - field->geometry().bottom() - 1;
        f.row.adjustFrameUsingRightControl();
        EXPECT_EQ(f.row.height(), c.rowHeight) << c.tokenHeight << c.edited;
        EXPECT_EQ(f.row.y(), 40) << c.tokenHeight << c.edited;
        const int gap = f.row.height() - field->geometry().bottom() - 1;
        if (c.edited) {
            EXPECT_EQ(gap, bottomGap) << c.tokenHeight;
            continue;
        }
        EXPECT_EQ(gap, 2) << c.tokenHeight;
        const QRect marker = f.row.markerButton()->geometry();
        EXPECT_EQ(marker.x(), field->geometry().right() + 1 + 3) << c.tokenHeight;
        EXPECT_EQ(f.row.height() - marker.bottom() - 1, (c.rowHeight - 12) / 2) << c.tokenHeight;
    }
}

// The token shows the program's person or company picture.
TEST(PersonTokenRow, TheTokenShowsThePersonOrCompanyPicture)
{
    const ScopedNamedImages pictures{{QStringLiteral("Person16"), Qt::blue}, {QStringLiteral("Company16"), Qt::red}};
    RowFixture f;
    EXPECT_EQ(f.row.imageRepresentationForObject(QVariantList{QStringLiteral("andy"), QStringLiteral("andy@roux.fr")}),
              ScopedNamedImages::flat(Qt::blue));
    EXPECT_EQ(f.row.imageRepresentationForObject(QVariantList{QStringLiteral("acme"), QString()}),
              ScopedNamedImages::flat(Qt::red));
}

TEST(PersonTokenRow, Renders)
{
    RowFixture f;
    f.row.setResultObject({QStringLiteral("ann"), QStringLiteral("am@work.com")});
    f.row.show();
    QCoreApplication::processEvents();
    saveGalleryImage(QStringLiteral("com-person-token-row"), galleryGrab(f.row));
}

#include "PersonTokenRowTest.moc"
