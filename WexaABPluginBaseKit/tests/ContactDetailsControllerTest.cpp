#include "WABContactBrowserLogic.h"
#include "WABContactDetailsViewController.h"
#include "WABKDetailsView.h"
#include "WABKIdentityRowView.h"
#include "WABMetalOnOffButton.h"
#include "WCKGlobals.h"
#include "WFKDateFormatter.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WTKARTextField.h"
#include "WTKDetailsView.h"
#include "WTKIdentityImageView.h"
#include "WTKRollOverButton.h"
#include "WTKRolloverLabelButton.h"
#include "WTKRolloverRows.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStackedWidget>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using namespace platform;

// A person outside the address book that keeps its values and picture in
// memory.
class Contact : public WCKPerson
{
public:
    static std::shared_ptr<Contact> make(const QString &first, const QString &last)
    {
        static const bool registered = (WCKPerson::loadDefaultProperties(), true);
        Q_UNUSED(registered);
        auto contact = std::make_shared<Contact>();
        contact->setValueForProperty(first, platform::kABFirstNameProperty);
        contact->setValueForProperty(last, platform::kABLastNameProperty);
        return contact;
    }
    QByteArray imageData() const override { return picture; }
    void setRawImageData(const QByteArray &data) override { picture = data; }
    QByteArray picture;

protected:
    bool keepsWritesInCache() const override { return true; }
};

// What the contacts module does: quick editing works on a copy.
class Controller : public WABContactDetailsViewController
{
    Q_OBJECT
public:
    std::shared_ptr<Contact> copy;
    int remembered = 0;
    QStringList largeTexts;

    void detailsViewWillStartEditing(WTKDetailsView *) override
    {
        copy = std::make_shared<Contact>();
        copy->setValueForProperty(owner()->valueForProperty(kABNicknameProperty), kABNicknameProperty);
        setEditedOwner(copy);
    }

protected:
    void birthdayActivated() override { ++remembered; }
    void displayLargeText(const QString &text) override { largeTexts.append(text); }
};

// The birthday as large type and the clipboard show it: a long date
// without time, and without the day of the week.
QString longBirthday(const QDate &day)
{
    const QString text = WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(QDateTime(day, QTime(12, 0)));
    EXPECT_FALSE(text.contains(QLocale().dayName(day.dayOfWeek()))) << text.toStdString();
    return text;
}

QLineEdit *nicknameField(WABContactDetailsViewController &controller)
{
    return qobject_cast<QLineEdit *>(controller.contactDetailsView()->view(kABNicknameProperty));
}

TEST(ContactDetailsController, SelectionChoosesThePageAndTheQuickEditButton)
{
    Controller controller;
    const WCKPersonPtr ann = Contact::make(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const WCKPersonPtr bob = Contact::make(QStringLiteral("Bob"), QStringLiteral("Ray"));
    EXPECT_EQ(controller.currentPageIdentifier(), QStringLiteral("none"));
    EXPECT_FALSE(controller.editButton()->isEnabled());

    struct Step { QList<WCKPersonPtr> owners; const char *page; bool enabled; WCKPersonPtr owner; };
    const Step steps[] = {
        {{ann}, "details", true, ann},
        {{ann, bob}, "multi", false, nullptr},
        {{bob}, "details", true, bob},
        {{}, "none", false, nullptr},
    };
    for (const Step &step : steps) {
        controller.displayOwners(step.owners);
        EXPECT_EQ(controller.currentPageIdentifier(), QLatin1String(step.page));
        EXPECT_EQ(controller.editButton()->isEnabled(), step.enabled) << step.page;
        EXPECT_EQ(controller.owner(), step.owner) << step.page;
        EXPECT_EQ(controller.contactDetailsView()->object(), step.owner) << step.page;
    }
    EXPECT_EQ(WABContactBrowser::pageForSelectionCount(0), WABContactBrowser::Page::None);
}

TEST(ContactDetailsController, BoundRowsFollowTheContactAndEditsReachTheEditableCopy)
{
    Controller controller;
    const WCKPersonPtr ann = Contact::make(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ann->setValueForProperty(QStringLiteral("Annie"), kABNicknameProperty);
    const WCKPersonPtr bob = Contact::make(QStringLiteral("Bob"), QStringLiteral("Ray"));
    controller.displayOwners({ann});
    EXPECT_EQ(nicknameField(controller)->text(), QStringLiteral("Annie"));
    EXPECT_EQ(controller.windowTitle(), ann->displayName());

    // A redisplay of a contact that is not shown changes nothing.
    ann->setValueForProperty(QStringLiteral("Nan"), kABNicknameProperty);
    controller.displayOwnerIfNecessary(bob);
    EXPECT_EQ(controller.owner(), ann);
    EXPECT_EQ(nicknameField(controller)->text(), QStringLiteral("Annie"));
    controller.displayOwnerIfNecessary(ann);
    EXPECT_EQ(nicknameField(controller)->text(), QStringLiteral("Nan"));

    controller.quickEdit();
    ASSERT_TRUE(controller.isQuickEditing());
    EXPECT_TRUE(controller.editButton()->state());
    ASSERT_TRUE(controller.copy);
    EXPECT_EQ(controller.editedOwner(), controller.copy);
    nicknameField(controller)->setText(QStringLiteral("Anna"));
    Q_EMIT nicknameField(controller)->editingFinished();
    EXPECT_EQ(controller.copy->valueForProperty(kABNicknameProperty).toString(), QStringLiteral("Anna"));
    EXPECT_EQ(ann->valueForProperty(kABNicknameProperty).toString(), QStringLiteral("Nan"));

    // Aborting drops the copy and leaves edit mode with the button off.
    controller.abortEditing();
    EXPECT_FALSE(controller.isQuickEditing());
    EXPECT_FALSE(controller.editedOwner());
    EXPECT_FALSE(controller.editButton()->state());

    // Switching contacts rebinds: bob's empty nickname replaces ann's.
    controller.displayOwners({bob});
    EXPECT_TRUE(nicknameField(controller)->text().isEmpty());
}

// Bound to a contact, an empty name row of the pane shows the property's
// own name; the modification date shows "no date".
TEST(ContactDetailsController, EmptyRowsShowTheirPropertyNames)
{
    Controller controller;
    controller.displayOwners({Contact::make(QStringLiteral("Ann"), QStringLiteral("Lee"))});
    const auto example = [&controller](const QString &property) {
        auto *field = qobject_cast<WTKARTextField *>(controller.contactDetailsView()->view(property));
        return field ? field->exampleString() : QStringLiteral("(no field)");
    };
    for (const QString &property : {kABNicknameProperty, kWCKIdceeProperty, kABFirstNamePhoneticProperty,
                                    kABMiddleNamePhoneticProperty, kABLastNamePhoneticProperty,
                                    kABMaidenNameProperty})
        EXPECT_EQ(example(property), WCKLocalizedPropertyOrLabel(property)) << property.toStdString();
    EXPECT_EQ(example(kABModificationDateProperty), QStringLiteral("no date"));
}

TEST(ContactDetailsController, DateActionIndexPicksTheBirthdayMenuItem)
{
    struct Case { qint64 index; int remembered; bool largeType; bool copied; };
    const Case cases[] = {
        {-1, 1, false, false},
        {0, 1, false, false},
        {1, 0, true, false},
        {2, 0, false, false}, // the separator
        {3, 0, false, true},
        {9, 0, false, false},
    };
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    for (const Case &c : cases) {
        Controller controller;
        const WCKPersonPtr ann = Contact::make(QStringLiteral("Ann"), QStringLiteral("Lee"));
        ann->setValueForProperty(QDateTime(QDate(1980, 5, 17), QTime(12, 0), QTimeZone::utc()), kABBirthdayProperty);
        controller.displayOwners({ann});
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        defaults.setInteger(c.index, QStringLiteral("DateActionIndex"));
        controller.launchActionActivated();
        const QString expected = longBirthday(QDate(1980, 5, 17));
        EXPECT_EQ(controller.remembered, c.remembered) << c.index;
        EXPECT_EQ(controller.largeTexts, c.largeType ? QStringList{expected} : QStringList{}) << c.index;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied ? expected : QStringLiteral("before")) << c.index;
    }
    defaults.removeObjectForKey(QStringLiteral("DateActionIndex"));

    // The birthday row's label opens the menu: remember, large type, a
    // separator, copy.
    Controller controller;
    auto *row = qobject_cast<WTKRolloverLabelDateRowView *>(controller.contactDetailsView()->view(kABBirthdayProperty));
    ASSERT_TRUE(row);
    row->labelButton()->click();
    QMenu *menu = controller.birthdayMenu();
    EXPECT_TRUE(menu->isVisible());
    const QList<QAction *> items = menu->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_FALSE(items[3]->text().isEmpty());
    menu->hide();
}

// What the program's modules answer, found by class name: the contacts
// module shows large type, the events model remembers birthdays.
class DetailsModulesProbe : public QObject
{
    Q_OBJECT
public:
    QStringList shown;
    QList<WCKPersonPtr> remembered;
    Q_INVOKABLE void displayText(const QString &text) { shown.append(text); }
    Q_INVOKABLE void addBirthdayForContactPerson(const WCKPersonPtr &contact) { remembered.append(contact); }
};

// A pane that fills none of the hooks (the directory lookup's, the shared
// contacts') gets the birthday menu's actions from the base: large type by
// the contacts module, the yearly event by the events model.
TEST(ContactDetailsController, TheBaseShowsLargeTypeAndRemembersTheBirthday)
{
    DetailsModulesProbe modules;
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactController"), [&modules] { return &modules; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABEventLocalModel"), [&modules] { return &modules; });
    WABContactDetailsViewController controller;
    const WCKPersonPtr ann = Contact::make(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ann->setValueForProperty(QDate(1980, 5, 17), kABBirthdayProperty);
    controller.displayOwners({ann});
    const QList<QAction *> items = controller.birthdayMenu()->actions();
    ASSERT_EQ(items.size(), 4);
    items[1]->trigger();
    EXPECT_EQ(modules.shown, QStringList{longBirthday(QDate(1980, 5, 17))});
    items[0]->trigger();
    EXPECT_EQ(modules.remembered, QList<WCKPersonPtr>{ann});
}

TEST(ContactDetailsController, CategoryMenuMarksTheContactsCategoriesOrTheFirstItem)
{
    struct Case { QStringList items; QSet<QString> ids; QList<bool> states; };
    const Case cases[] = {
        {{QString(), QStringLiteral("a"), QStringLiteral("b")}, {}, {true, false, false}},
        {{QString(), QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("zz")}, {true, false, false}},
        {{QString(), QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("a"), QStringLiteral("b")}, {false, true, true}},
        {{}, {QStringLiteral("a")}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WABContactBrowser::categoryMenuStates(c.items, c.ids), c.states) << c.items.join(u',').toStdString();

    // Through the menu: the resolver keeps only person categories.
    Controller controller;
    const WCKPersonPtr ann = Contact::make(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ann->addCategoriesIds({QStringLiteral("work"), QStringLiteral("task-only")});
    controller.displayOwners({ann});
    controller.setCategoryIdResolver([](const QSet<QString> &ids) {
        QSet<QString> kept = ids;
        kept.remove(QStringLiteral("task-only"));
        return kept;
    });
    QMenu menu;
    for (const char *id : {"", "task-only", "work"})
        menu.addAction(QString::fromLatin1(id))->setData(QString::fromLatin1(id));
    controller.menuNeedsUpdate(&menu);
    const QList<QAction *> actions = menu.actions();
    EXPECT_FALSE(actions[0]->isChecked());
    EXPECT_FALSE(actions[1]->isChecked());
    EXPECT_TRUE(actions[2]->isChecked());
}

TEST(ContactDetailsController, PictureTakerAnswersAndCroppedImages)
{
    Controller controller;
    const auto ann = Contact::make(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ann->picture = QByteArray("old");
    controller.displayOwners({ann});

    // Outside edit mode the add button does nothing.
    int asked = 0;
    controller.setPictureTaker([&](const QImage &, QImage *) { ++asked; return false; });
    controller.addPhotoActivated();
    EXPECT_EQ(asked, 0);

    controller.quickEdit();
    controller.copy->picture = QByteArray("old");
    controller.setImageViewState(false);
    controller.addPhotoActivated(); // refused while the add button is off
    EXPECT_EQ(asked, 0);
    controller.setImageViewState(true);
    controller.addPhotoActivated(); // cancelled
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(controller.copy->picture, QByteArray("old"));
    EXPECT_TRUE(controller.imageViewState());
    EXPECT_TRUE(controller.removeButtonEnabled());

    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    controller.pictureTakerDidEnd(true, red);
    EXPECT_TRUE(controller.copy->picture.startsWith("II*") || controller.copy->picture.startsWith("MM"));
    EXPECT_EQ(ann->picture, QByteArray("old"));

    controller.removePhotoActivated();
    EXPECT_TRUE(controller.copy->picture.isEmpty());
    EXPECT_FALSE(controller.removeButtonEnabled());

    controller.setCroppedImage(red);
    EXPECT_TRUE(controller.copy->picture.startsWith("\xFF\xD8")); // JPEG
    EXPECT_TRUE(controller.removeButtonEnabled());
    EXPECT_TRUE(controller.addButtonEnabled());
    EXPECT_TRUE(controller.pictureHasChanged());
}

// The picture well of the identity row sends its double click and its
// buttons to the pane, which keeps the buttons' states and answers whether
// a dropped picture may go to the crop panel now.
TEST(ContactDetailsController, PictureWellButtonsReachThePane)
{
    Controller controller;
    const auto ann = Contact::make(QStringLiteral("Ann"), QStringLiteral("Lee"));
    controller.displayOwners({ann});
    controller.quickEdit();
    ASSERT_TRUE(controller.copy);
    controller.copy->picture = QByteArray("old");
    int asked = 0;
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    controller.setPictureTaker([&](const QImage &, QImage *out) {
        ++asked;
        *out = red;
        return true;
    });
    WABKIdentityRowView *identity = controller.contactDetailsView()->identityRow();
    ASSERT_TRUE(identity);
    WTKIdentityImageView *well = identity->imageView();
    well->addButton()->click();
    EXPECT_EQ(asked, 1);
    EXPECT_NE(controller.copy->picture, QByteArray("old"));
    EXPECT_TRUE(well->removeButton()->isEnabled());

    well->removeButton()->click();
    EXPECT_TRUE(controller.copy->picture.isEmpty());
    EXPECT_FALSE(well->removeButton()->isEnabled());

    controller.setImageViewState(false);
    EXPECT_FALSE(well->addButton()->isEnabled());
    // A picture dropped now is refused: no crop panel opens.
    int offered = 0;
    WTKPictureTaker::setResponder([&offered](const QImage &input, QWidget *) {
        ++offered;
        return WTKPictureTaker::Result{1, WTKPictureTaker::centredSquare(input)};
    });
    QImage wide(30, 20, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    QMimeData dropped;
    dropped.setImageData(wide);
    EXPECT_FALSE(well->concludeDrop(&dropped));
    EXPECT_EQ(offered, 0);
    EXPECT_TRUE(controller.copy->picture.isEmpty());
    controller.setImageViewState(true);
    EXPECT_TRUE(well->addButton()->isEnabled());
    // Then it goes through the crop panel and its crop is the contact's.
    EXPECT_TRUE(well->concludeDrop(&dropped));
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(QImage::fromData(controller.copy->picture).size(), QSize(20, 20));
    EXPECT_TRUE(well->removeButton()->isEnabled());
    WTKPictureTaker::setResponder({});
}

int countDarkPixels(const QImage &image, const QRect &area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                ++dark;
    return dark;
}

TEST(ContactDetailsController, RendersTheMessagePagesAndTheContact)
{
    Controller controller;
    QWidget *pane = controller.contactView();
    pane->resize(300, 360);
    pane->show();
    QApplication::processEvents();

    const QImage none = pane->grab().toImage();
    saveGalleryImage(QStringLiteral("contact-details-none"), none);
    const QRect stack(controller.contactTabView()->mapTo(pane, QPoint(0, 0)), controller.contactTabView()->size());
    EXPECT_GT(countDarkPixels(none, stack), 30); // the grey message text

    const auto ann = Contact::make(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ann->setValueForProperty(QStringLiteral("Acme"), platform::kABOrganizationProperty);
    controller.displayOwners({ann});
    QApplication::processEvents();
    const QImage one = pane->grab().toImage();
    saveGalleryImage(QStringLiteral("contact-details-one"), one);
    EXPECT_NE(one, none);
    // The quick-edit button is drawn in the bottom strip.
    const QRect button(controller.editButton()->mapTo(pane, QPoint(0, 0)), controller.editButton()->size());
    EXPECT_GT(countDarkPixels(one, button), 5);
}

} // namespace

#include "ContactDetailsControllerTest.moc"
