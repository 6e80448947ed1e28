// The identity page of the edition panel: load, edit and save of the names,
// the show-as-company bits, the birthday, the picture and the rating; the
// header while typing; the prefix and name completions.

#include "EditionFixture.h"

#include "WABKContactEditionController.h"
#include "WABKEditionLogic.h"
#include "WABKEditionView.h"
#include "WCKGlobals.h"
#include "WTKCalendarComboBox.h"
#include "WTKCompleteTextField.h"
#include "WTKIdentityImageView.h"
#include "WTKRollOverButton.h"
#include "WTKStarSlider.h"
#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/UserDefaults.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Types into a field as the user does (each key reaches the field's checks).
void typeInto(QComboBox *box, const QString &text)
{
    box->lineEdit()->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    else
        QTest::keyClicks(box->lineEdit(), text);
}

QByteArray pngOf(const QColor &color, int side = 8)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

class IdentityTab : public ::testing::Test
{
protected:
    void TearDown() override { WABKContactEditionController::setPictureChooser({}); }

    void load(const QVariantMap &changes = {})
    {
        contact = seededEditionContact(changes);
        panel.setDocumentDelegate(&delegate);
        panel.loadFromContact(*contact);
    }
    QComboBox *field(WABKIdentityField f) { return panel.identityField(f); }

    EditionDelegate delegate{EditionDelegate::contactsModule()};
    WABKContactEditionController panel;
    WCKEditableCopyPersonPtr contact;
};

} // namespace

TEST_F(IdentityTab, LoadsNamesAndHeaderAndSavesEdits)
{
    load();
    EXPECT_EQ(field(WABKIdentityField::Prefix)->currentText(), QStringLiteral("Dr."));
    EXPECT_EQ(field(WABKIdentityField::FirstName)->currentText(), QStringLiteral("Ada"));
    EXPECT_EQ(field(WABKIdentityField::PhoneticFirstName)->currentText(), QStringLiteral("A-da"));
    EXPECT_EQ(panel.title(), QStringLiteral("Dr. Ada Lovelace"));
    EXPECT_EQ(panel.mainTextField()->text(), QStringLiteral("Dr. Ada Lovelace"));
    EXPECT_EQ(panel.secondTextField()->text(), QStringLiteral("Analytical Engines"));
    EXPECT_FALSE(panel.isDocumentEdited());

    typeInto(field(WABKIdentityField::MiddleName), QStringLiteral("King"));
    typeInto(field(WABKIdentityField::FirstName), QString());
    typeInto(field(WABKIdentityField::JobTitle), QStringLiteral("Countess"));
    EXPECT_TRUE(panel.isDocumentEdited());
    EXPECT_EQ(panel.mainTextField()->text(), QStringLiteral("Dr. King Lovelace"));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Dr. King Lovelace"));

    panel.saveToContact(*contact);
    EXPECT_EQ(contact->valueForProperty(kABMiddleNameProperty).toString(), QStringLiteral("King"));
    EXPECT_FALSE(contact->valueForProperty(kABFirstNameProperty).isValid()) << "an emptied field removes its property";
    EXPECT_EQ(contact->valueForProperty(kABJobTitleProperty).toString(), QStringLiteral("Countess"));
    EXPECT_EQ(contact->valueForProperty(kABFirstNamePhoneticProperty).toString(), QStringLiteral("A-da"));
    EXPECT_EQ(contact->valueForProperty(kABTitleProperty).toString(), QStringLiteral("Dr."));
}

TEST_F(IdentityTab, TypingRefreshesTheHeaderOnlyFromNameAndOrganizationFields)
{
    load();
    typeInto(field(WABKIdentityField::PhoneticLastName), QStringLiteral("Love-lace"));
    typeInto(field(WABKIdentityField::UnitTwo), QStringLiteral("R&D"));
    typeInto(field(WABKIdentityField::CompanyId), QStringLiteral("42"));
    EXPECT_EQ(panel.mainTextField()->text(), QStringLiteral("Dr. Ada Lovelace"));
    EXPECT_EQ(panel.secondTextField()->text(), QStringLiteral("Analytical Engines"));

    typeInto(field(WABKIdentityField::Company), QString());
    EXPECT_EQ(panel.secondTextField()->text(), QStringLiteral("No Organization"));
    for (const auto f : {WABKIdentityField::FirstName, WABKIdentityField::LastName})
        typeInto(field(f), QString());
    field(WABKIdentityField::Prefix)->setEditText(QString());
    typeInto(field(WABKIdentityField::NickName), QStringLiteral("Ada"));
    EXPECT_EQ(panel.mainTextField()->text(), QStringLiteral("No Name"));
    EXPECT_EQ(panel.title(), QStringLiteral("No Name"));
}

// The show-as bits are the low three; every other bit of the flags (the
// name order is 32) stays as it was.
TEST_F(IdentityTab, ShowAsCompanyChangesOnlyTheShowAsBits)
{
    struct Case {
        QVariant flags;
        bool company;
        bool toggle;
        qlonglong saved;
    };
    const Case cases[] = {
        {qlonglong(32), false, false, 32}, {qlonglong(33), true, false, 33}, {qlonglong(32), false, true, 33},
        {qlonglong(33), true, true, 32},   {qlonglong(1), true, false, 1},   {QVariant(), false, true, 1},
        {qlonglong(35), false, true, 33},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags.toString().toStdString() + (c.toggle ? " toggled" : ""));
        WABKContactEditionController panel;
        auto contact = seededEditionContact({{kABPersonFlags, c.flags}});
        if (!c.flags.isValid())
            contact->removeValueForProperty(kABPersonFlags);
        panel.loadFromContact(*contact);
        EXPECT_EQ(panel.showAsCompanyButton()->isChecked(), c.company);
        EXPECT_EQ(panel.mainTextField()->text(),
                  c.company ? QStringLiteral("Analytical Engines") : QStringLiteral("Dr. Ada Lovelace"));
        if (c.toggle) {
            panel.showAsCompanyButton()->click();
            EXPECT_EQ(panel.secondTextField()->text(),
                      c.company ? QStringLiteral("Analytical Engines") : QStringLiteral("Dr. Ada Lovelace"));
            EXPECT_TRUE(panel.isDocumentEdited());
        }
        panel.saveToContact(*contact);
        EXPECT_EQ(contact->valueForProperty(kABPersonFlags).toLongLong(), c.saved);
    }
}

TEST_F(IdentityTab, BirthdayIsSavedRemovedOrLeftAsItWas)
{
    const QDateTime stored(QDate(1815, 12, 10), QTime(12, 0));
    const QDateTime typed(QDate(1816, 1, 2), QTime(12, 0));
    enum Action { Keep, TurnOff, ClearDate, SetDate };
    struct Case {
        const char *name;
        bool hasBirthday;
        Action action;
        QDateTime saved;
    };
    const Case cases[] = {
        {"unchanged", true, Keep, stored},
        {"box turned off", true, TurnOff, {}},
        {"date emptied keeps the stored one", true, ClearDate, stored},
        {"box on over an empty date invents none", false, ClearDate, {}},
        {"new date", false, SetDate, typed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WABKContactEditionController panel;
        auto contact = seededEditionContact();
        if (!c.hasBirthday)
            contact->removeValueForProperty(kABBirthdayProperty);
        panel.loadFromContact(*contact);
        EXPECT_EQ(panel.birthdayButton()->isChecked(), c.hasBirthday);
        EXPECT_EQ(panel.birthdayComboBox()->isEnabled(), c.hasBirthday);
        if (!c.hasBirthday && c.action != TurnOff) {
            panel.birthdayButton()->click();
            EXPECT_TRUE(panel.birthdayComboBox()->isEnabled());
        }
        switch (c.action) {
        case Keep:
            break;
        case TurnOff:
            panel.birthdayButton()->click();
            EXPECT_FALSE(panel.birthdayComboBox()->isEnabled());
            break;
        case ClearDate:
            panel.birthdayComboBox()->setCalendarDate(QDateTime());
            break;
        case SetDate:
            panel.birthdayComboBox()->setCalendarDate(typed);
            break;
        }
        panel.saveToContact(*contact);
        const QDateTime saved = contact->valueForProperty(kABBirthdayProperty).toDateTime();
        EXPECT_EQ(saved.isValid(), c.saved.isValid());
        if (c.saved.isValid()) {
            EXPECT_EQ(saved.date(), c.saved.date());
        }
    }
}

TEST_F(IdentityTab, PictureIsWrittenOnlyWhenTouched)
{
    const QByteArray red = pngOf(Qt::red);
    load();
    contact->setImageData(red);
    panel.loadFromContact(*contact);
    EXPECT_TRUE(panel.photoImageView()->removeButton()->isEnabled());

    // Untouched: the stored bytes stay as they are.
    panel.saveToContact(*contact);
    EXPECT_EQ(contact->imageData(), red);

    // A cancelled chooser changes nothing on screen but counts as touched.
    WABKContactEditionController::setPictureChooser([](QWidget *) { return QImage(); });
    panel.addPhotoActivated();
    EXPECT_TRUE(panel.pictureHasChanged());
    EXPECT_TRUE(panel.imageViewState());
    EXPECT_TRUE(panel.photoImageView()->addButton()->isEnabled());
    EXPECT_EQ(panel.photoImageView()->image().pixelColor(0, 0), QColor(Qt::red));

    // A chosen picture replaces it; the chooser is refused while one is open.
    int asked = 0;
    WABKContactEditionController::setPictureChooser([&](QWidget *) {
        ++asked;
        panel.addPhotoActivated();
        QImage blue(16, 16, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        return blue;
    });
    panel.editionView()->show();
    QTest::mouseDClick(panel.photoImageView(), Qt::LeftButton, {}, panel.photoImageView()->rect().center());
    EXPECT_EQ(asked, 1) << "a double click on the well opens the chooser";
    panel.saveToContact(*contact);
    const QImage saved = QImage::fromData(contact->imageData());
    EXPECT_EQ(saved.size(), QSize(16, 16));
    EXPECT_EQ(saved.pixelColor(3, 3), QColor(Qt::blue));

    panel.removePhotoActivated();
    EXPECT_FALSE(panel.photoImageView()->removeButton()->isEnabled());
    panel.saveToContact(*contact);
    EXPECT_TRUE(contact->imageData().isEmpty());
}

// A picture is a picture whatever its bytes hold, "null" in a comment
// included; only no data, or the text of an absent value, is none.
TEST_F(IdentityTab, APictureWhoseDataHoldsTheWordNullStillShows)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    image.setText(QStringLiteral("Comment"), QStringLiteral("null"));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    ASSERT_TRUE(png.contains("null"));
    load();
    struct Case { QByteArray data; bool shows; };
    for (const Case &c : {Case{png, true}, Case{QByteArray(), false}, Case{"(null)", false}}) {
        contact->setImageData(c.data);
        panel.loadFromContact(*contact);
        EXPECT_EQ(!panel.photoImageView()->image().isNull(), c.shows) << c.data.left(8).toHex().toStdString();
        EXPECT_EQ(panel.photoImageView()->removeButton()->isEnabled(), c.shows);
    }
    contact->setImageData(png);
    panel.loadFromContact(*contact);
    EXPECT_EQ(panel.photoImageView()->image().pixelColor(2, 2), QColor(Qt::green));
}

TEST_F(IdentityTab, RatingIsSavedWhenAllowedAndNeverInvented)
{
    load();
    ASSERT_TRUE(panel.ratingView()->reallyEnabled());
    panel.ratingView()->setValue(5);
    EXPECT_TRUE(panel.isDocumentEdited());
    panel.saveToContact(*contact);
    EXPECT_EQ(contact->rating().toInt(), 5);

    EditionDelegate sharing(EditionDelegate::sharingPlugin());
    WABKContactEditionController other;
    other.setDocumentDelegate(&sharing);
    auto unrated = seededEditionContact();
    unrated->removeValueForProperty(kWCKRatingProperty);
    other.loadFromContact(*unrated);
    EXPECT_FALSE(other.ratingView()->reallyEnabled());
    other.saveToContact(*unrated);
    EXPECT_FALSE(unrated->rating().isValid());
}

TEST(IdentityLogic, PrefixCompletion)
{
    const QStringList prefixes = wabkPrefixList({"Mr.", "Mrs.", "Ms.", "Mister", "Misses", "Miss"}, {"Dr.", "Mr.", ""});
    EXPECT_EQ(prefixes, (QStringList{"Dr.", "Miss", "Misses", "Mister", "Mr.", "Mrs.", "Ms."}));
    struct Case {
        const char *typed;
        const char *text;
        bool marksEdited;
    };
    const Case cases[] = {
        {"mis", "Miss", false}, {"Mist", "Mister", false}, {"mr.", "mr.", true},
        {"Zed", "Zed", true},   {"", "", true},            {"Ms.x", "Ms.x", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const WABKPrefixCompletion completion = wabkCompletedPrefix(QString::fromUtf8(c.typed), prefixes);
        EXPECT_EQ(completion.text, QString::fromUtf8(c.text));
        EXPECT_EQ(completion.marksEdited, c.marksEdited);
    }
}

TEST(IdentityLogic, NameCandidatesAndWhenTheListOpens)
{
    EXPECT_EQ(wabkNameCompletionCandidates({"Martin", "marie", "Mar", "", "Martin", "Marc"}, "Mar"),
              (QStringList{"Marc", "marie", "Martin"}));
    EXPECT_FALSE(wabkCompletionListOpens(1, true));
    EXPECT_TRUE(wabkCompletionListOpens(2, true));
    EXPECT_FALSE(wabkCompletionListOpens(2, false));
}

TEST_F(IdentityTab, NameFieldsCompleteFromTheAddressBook)
{
    QList<ABPersonPtr> added;
    for (const char *name : {"Marguerite", "Marthe", "Paul"}) {
        ABPersonPtr person = ABPerson::createWithUniqueId(QUuid::createUuid().toString(QUuid::WithoutBraces) + ":ABPerson");
        person->setValueForProperty(QString::fromLatin1(name), kABFirstNameProperty);
        ABAddressBook::sharedAddressBook()->addRecord(person);
        added << person;
    }
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Autofill"));
    load();
    WTKCompleteTextField *first = panel.completingField(WABKIdentityField::FirstName);
    typeInto(first, QStringLiteral("mar"));
    EXPECT_EQ(first->items(), (QStringList{"Marguerite", "Marthe"}));
    EXPECT_TRUE(first->isPopUpPending());
    EXPECT_EQ(first->currentText(), QStringLiteral("mar")) << "the typed text stays";

    // Tab takes the value chosen in the open list.
    ASSERT_TRUE(QTest::qWaitFor([first] { return first->view()->isVisible(); }));
    first->view()->setCurrentIndex(first->model()->index(1, 0));
    panel.tabPressedInField(WABKIdentityField::FirstName);
    EXPECT_EQ(first->currentText(), QStringLiteral("Marthe"));

    typeInto(first, QStringLiteral("Marg"));
    EXPECT_EQ(first->items(), QStringList{"Marguerite"});
    EXPECT_FALSE(first->isPopUpPending()) << "one value fills the list without opening it";
    for (const ABPersonPtr &person : added)
        ABAddressBook::sharedAddressBook()->removeRecord(person);
    UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("Autofill"));
}

// The prefix field completes what is typed, not what is deleted: a
// completion taken back with Backspace stays taken back.
TEST_F(IdentityTab, PrefixCompletesTypingButNotDeleting)
{
    load({{kABTitleProperty, QString()}});
    QLineEdit *edit = field(WABKIdentityField::Prefix)->lineEdit();
    edit->clear();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Mr"));
    EXPECT_EQ(edit->text(), QStringLiteral("Mr."));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("."));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("Mr"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("M"));
    QTest::keyClicks(edit, QStringLiteral("is"));
    EXPECT_EQ(edit->text(), QStringLiteral("Miss"));
    EXPECT_TRUE(panel.isDocumentEdited());
    panel.saveToContact(*contact);
    EXPECT_EQ(contact->valueForProperty(kABTitleProperty).toString(), QStringLiteral("Miss"));
}
