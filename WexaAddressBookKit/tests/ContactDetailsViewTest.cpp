#include "WTKDetailsPopUpButton.h"
#include "ContactDetailsFixture.h"

#include "WTKLabelRowView.h"
#include "WABKActivitiesOutlineView.h"
#include "WABKAddressesSetRowView.h"
#include "WABKStreetTextEdit.h"
#include "WABKContactSetRows.h"
#include "WABKCustomLabelController.h"
#include "WABKDatesSetRowView.h"
#include "WABKIMSetRowView.h"
#include "WABKValueTransformers.h"
#include "WTKDetailsViewDelegate.h"
#include "WTKRolloverRows.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/UrlCatcher.h"
#include "SkypeService.h"
#include "WCKMultiValue.h"
#include "WABKRowArtwork.h"
#include "WABKIdentityRowView.h"
#include "WABKMessageTableView.h"
#include "WCKAddressBook.h"
#include "WFKDateFormatter.h"

#include "WTKARNumericTextFields.h"
#include "WTKIdentityImageView.h"
#include "WTKReflectImageView.h"
#include "WTKRollOverButton.h"
#include "WTKRolloverLabelButton.h"
#include "WTKScrollView.h"
#include "WTKSectionEnhancedRowView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/ResponderChain.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QMimeData>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QSlider>
#include <QApplication>
#include <QBuffer>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace abdtest;
using namespace platform;
using platform::ABMultiValue;

namespace {

// The items of a details pop-up, as its menu lists them ("" for a separator).
QStringList itemTexts(const WTKDetailsPopUpButton *popUp)
{
    QStringList texts;
    for (const QAction *item : popUp->menu()->actions())
        texts << (item->isSeparator() ? QString() : item->text());
    return texts;
}

ABMultiValue stored(const WCKPersonPtr &person, const QString &property)
{
    return ABMultiValue::fromVariant(person->valueForProperty(property)).value_or(ABMultiValue());
}

// The address group of a shown view put into edit mode, its window active
// so that focus changes end the editing of its fields.
WABKAddressesSetRowView *editAddressesIn(WABKDetailsView &view)
{
    view.activateWindow();
    view.setEdited(true);
    return qobject_cast<WABKAddressesSetRowView *>(view.setRow(kABAddressProperty));
}

// Where Tab goes from a widget: the next one in the focus chain that is not
// hidden and takes the focus by Tab.
QWidget *detailsNextTabStop(QWidget *from)
{
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (!w->isHidden() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

void setDefault(const QString &key, qint64 value)
{
    platform::UserDefaults::standardUserDefaults().setObject(value, key);
}

// Stores the accounts (label, screen name) of a chat service, the one at
// primary its primary.
void storeAccounts(const WCKPersonPtr &person, const QString &property,
                   const QList<QPair<QString, QString>> &accounts, int primary)
{
    ABMutableMultiValue list;
    for (const auto &[label, name] : accounts)
        list.addValue(name, label);
    list.setPrimaryIdentifier(list.identifierAtIndex(primary));
    person->setValueForProperty(list.toVariant(), property);
}

// The entry row of the chat account of that screen name.
WABKRolloverLabelEditableRowView *accountRow(const WABKIMSetRowView *chat, const QString &name)
{
    for (WABKRolloverLabelEditableRowView *row : chat->entryRows())
        if (chat->accounts()[row->tag()].value == name)
            return row;
    return nullptr;
}

} // namespace

TEST_F(ContactDetails, TemplateAttributesDecideTheOptionalRowsOfAReadOnlyCard)
{
    auto view = makeView(contact);
    view->setReadOnly(true);
    const auto hidden = [&](const QString &key) {
        auto *row = qobject_cast<WTKRowView *>(view->rowForKey(key));
        return row && row->mustBeHidden();
    };
    struct Case { const char *name; std::optional<QStringList> attributes; bool phonesHidden; bool emailsHidden; };
    QStringList full;
    for (const auto &row : WABKDetails::templateRows())
        full << row.second;
    full.removeDuplicates();
    const Case cases[] = {
        {"withEmail", QStringList{"withEmail"}, true, false},
        {"withAll", QStringList{"withAll"}, false, false},
        {"full list", full, false, false},
        {"none", std::nullopt, true, true},
    };
    for (const Case &c : cases) {
        view->setTemplateAttributes(c.attributes);
        view->displayRowViewsUsingTemplate();
        EXPECT_EQ(hidden(kABPhoneProperty), c.phonesHidden) << c.name;
        EXPECT_EQ(hidden(kABEmailProperty), c.emailsHidden) << c.name;
        EXPECT_EQ(hidden(kWCKIdceeProperty), c.phonesHidden) << c.name;
        EXPECT_EQ(hidden(kABNicknameProperty), c.phonesHidden) << c.name;
        // Never hidden by a template.
        EXPECT_FALSE(hidden(QStringLiteral("Identity"))) << c.name;
        EXPECT_FALSE(hidden(kABNoteProperty)) << c.name;
        EXPECT_FALSE(hidden(QStringLiteral("isCompany"))) << c.name;
    }
    // Around editing: discard shows the company id again, display hides it.
    view->setTemplateAttributes(QStringList{"withEmail"});
    view->displayRowViewsUsingTemplate();
    view->discardDisplayRowViewsUsingTemplate();
    EXPECT_FALSE(hidden(kWCKIdceeProperty));
    view->displayRowViewsUsingTemplate();
    EXPECT_TRUE(hidden(kWCKIdceeProperty));
}

// The rating row is not one of the rows that hide when empty: outside edit
// mode it shows whenever the template admits it, rated or not.
TEST_F(ContactDetails, TheRatingShowsOutsideEditModeWhenTheTemplateAdmitsIt)
{
    struct Case { const char *name; int rating; std::optional<QStringList> attributes; bool shown; };
    const Case cases[] = {
        {"rated, withRating", 3, QStringList{"withRating"}, true},
        {"unrated, withAll", 0, QStringList{"withAll"}, true},
        {"rated, without withRating", 3, QStringList{"withEmail"}, false},
    };
    for (const Case &c : cases) {
        auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
        copy->setValueForProperty(c.rating, kWCKRatingProperty);
        auto view = makeView(copy);
        view->setTemplateAttributes(c.attributes);
        view->displayRowViewsUsingTemplate();
        QWidget *row = view->rowForKey(kWCKRatingProperty);
        ASSERT_TRUE(row) << c.name;
        EXPECT_EQ(!row->isHidden(), c.shown) << c.name;
        auto *stars = qobject_cast<QAbstractSlider *>(view->view(kWCKRatingProperty));
        ASSERT_TRUE(stars) << c.name;
        EXPECT_EQ(stars->value(), c.rating) << c.name;
    }
}

TEST_F(ContactDetails, ReadOnlyOffEnablesWhatReadOnlyOnDisabled)
{
    auto view = makeView(contact);
    WABKSetRowView *emails = view->setRow(kABEmailProperty);
    ASSERT_TRUE(emails && emails->sectionRow());
    view->setReadOnly(true);
    EXPECT_FALSE(emails->sectionRow()->addButton()->isEnabled());
    EXPECT_FALSE(emails->entryRows().first()->valueControl()->isEnabled());
    view->setReadOnly(false);
    EXPECT_TRUE(emails->sectionRow()->addButton()->isEnabled());
    EXPECT_TRUE(emails->entryRows().first()->valueControl()->isEnabled());
}

TEST_F(ContactDetails, ShowingNeverRewritesTheContactsMultiValues)
{
    QMap<QString, ABMultiValue> before;
    const QStringList properties{kABEmailProperty, kABPhoneProperty, kABAddressProperty, kABOtherDatesProperty,
                                 kABRelatedNamesProperty, kWCKCustomFieldProperty, kABURLsProperty,
                                 kABAIMInstantProperty, kWCKIMSkypeProperty};
    for (const QString &p : properties)
        before.insert(p, stored(contact, p));
    auto view = makeView(contact);
    view->setEdited(true);
    view->setEdited(false);
    for (const QString &p : properties) {
        const ABMultiValue after = stored(contact, p);
        EXPECT_EQ(after.identifiers(), before[p].identifiers()) << p.toStdString();
        EXPECT_EQ(after.values(), before[p].values()) << p.toStdString();
        EXPECT_EQ(after.labels(), before[p].labels()) << p.toStdString();
        EXPECT_EQ(after.primaryIdentifier(), before[p].primaryIdentifier()) << p.toStdString();
    }
    // The screen still shows the primary first: home e-mail, custom c, A, b.
    EXPECT_EQ(shownValues(view->setRow(kABEmailProperty)),
              (QStringList{"dora@home.example", "dora@norvale.example"}));
    EXPECT_EQ(shownValues(view->setRow(kWCKCustomFieldProperty)), (QStringList{"cat", "ant", "bee"}));
    EXPECT_TRUE(view->setRow(kABEmailProperty)->entryRows().first()->valueControl()->showBold());
    EXPECT_FALSE(view->setRow(kABEmailProperty)->entryRows().last()->valueControl()->showBold());
}

TEST_F(ContactDetails, AddingRemovingAndThePrimaryEntry)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    auto view = makeView(copy);
    view->setEdited(true);
    WABKSetRowView *emails = view->setRow(kABEmailProperty);
    auto rows = emails->entryRows();
    ASSERT_EQ(rows.size(), 2);

    // The add button of the bottom entry inserts before it in the stored
    // order, which shows the new entry directly below it.
    emails->createRowViewFromRowView(rows.last());
    rows = emails->entryRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[2]->editText().isEmpty());
    EXPECT_EQ(stored(copy, kABEmailProperty).count(), 3);
    EXPECT_EQ(stored(copy, kABEmailProperty).labelAtIndex(rows[2]->tag()), kABWorkLabel);
    EXPECT_FALSE(rows[2]->isPrimary());

    // Removing the primary makes the first stored value primary.
    emails->deleteRowViewFromRowView(rows[2]);
    rows = emails->entryRows();
    emails->deleteRowViewFromRowView(rows.first());
    ABMultiValue mv = stored(copy, kABEmailProperty);
    ASSERT_EQ(mv.count(), 1);
    EXPECT_EQ(mv.primaryIdentifier(), mv.identifierAtIndex(0));
    EXPECT_TRUE(emails->entryRows().first()->isPrimary());

    // Removing the last shows the header's add button; an add after that
    // still reaches the contact, and saving keeps it.
    emails->deleteRowViewFromRowView(emails->entryRows().first());
    EXPECT_FALSE(emails->sectionRow()->isAddButtonHidden());
    EXPECT_EQ(stored(copy, kABEmailProperty).count(), 0);
    emails->createRowViewFromRowView(emails->sectionRow());
    ASSERT_EQ(emails->entryRows().size(), 1);
    emails->entryRows().first()->setEditText(QStringLiteral("new@x.example"));
    emails->entryRows().first()->finishEditing();
    EXPECT_EQ(stored(copy, kABEmailProperty).valueAtIndex(0).toString(), "new@x.example");
    contact->replaceWithWCKPerson(*copy);
    ASSERT_TRUE(store->save());
    EXPECT_EQ(stored(person(dora), kABEmailProperty).values(), (QVariantList{"new@x.example"}));
}

TEST_F(ContactDetails, LabelMenusOfferDefaultsUsedAndStoredLabelsOnce)
{
    struct Labels : WABKLabelDataSource {
        QStringList saved;
        QStringList labelsForProperty(const QString &) const override { return {"gym", kABHomeLabel}; }
        void addLabel(const QString &label, const QString &) override { saved << label; }
    } source;
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    auto view = makeView(copy);
    view->setLabelDataSource(&source);
    WABKSetRowView *emails = view->setRow(kABEmailProperty);
    emails->refreshView();
    EXPECT_EQ(emails->labelsArray(), (QStringList{kABWorkLabel, kABHomeLabel, kABOtherLabel, "gym"}));
    WTKDetailsPopUpButton *popUp = emails->entryRows().first()->leftEditControl();
    // The four labels, a separator and "Custom...".
    const QStringList items = itemTexts(popUp);
    ASSERT_EQ(items.size(), 4 + 2);
    EXPECT_TRUE(items.at(4).isEmpty());
    EXPECT_EQ(items.last(), "Custom...");

    // A custom label saved through the panel goes to the source and to
    // every entry's menu.
    view->setEdited(true);
    WABKCustomLabelController::setResponder([] { return std::make_pair(QStringLiteral("boat"), true); });
    WABKRolloverLabelEditableRowView *row = emails->entryRows().first();
    popUp->menu()->actions().last()->trigger();
    WABKCustomLabelController::setResponder({});
    EXPECT_EQ(source.saved, (QStringList{"boat"}));
    EXPECT_EQ(stored(copy, kABEmailProperty).labelAtIndex(row->tag()), "boat");
    EXPECT_EQ(popUp->shownTitle(), "boat");
    EXPECT_EQ(itemTexts(emails->entryRows().last()->leftEditControl()).indexOf(QStringLiteral("boat")), 4);
}

// The names in use join the name menus in the order the group reads its
// entries: reordered (descending names, primary last) when it reorders, as
// stored when it does not.
TEST_F(ContactDetails, NamesInUseJoinTheMenusInTheReorderedOrder)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    copy->setValueForProperty(abtest::multi({{QStringLiteral("c"), QStringLiteral("cat")},
                                             {QStringLiteral("A"), QStringLiteral("ant")},
                                             {QStringLiteral("b"), QStringLiteral("bee")}},
                                            0),
                              kWCKCustomFieldProperty);
    auto view = makeView(copy);
    WABKSetRowView *custom = view->setRow(kWCKCustomFieldProperty);
    const struct {
        bool rearrange;
        QStringList used;
    } cases[] = {{true, {"b", "A", "c"}}, {false, {"c", "A", "b"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rearrange);
        custom->setRearrange(c.rearrange);
        custom->refreshView();
        ASSERT_EQ(custom->labelsArray().size(), 2 + 3);
        EXPECT_EQ(custom->labelsArray().mid(2), c.used);
        // Every row's name menu lists them so, after the two default names.
        const QStringList items = itemTexts(custom->entryRows().last()->leftEditControl());
        EXPECT_EQ(items.mid(2, 3), c.used);
    }
    // Showing reorders nothing stored.
    EXPECT_EQ(stored(copy, kWCKCustomFieldProperty).labels(), (QStringList{"c", "A", "b"}));
}

TEST_F(ContactDetails, EmailChecksWhileTypingAndRefusesWithoutAt)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    auto view = makeView(copy);
    view->setEdited(true);
    WABKSetRowView *emails = view->setRow(kABEmailProperty);
    WABKRolloverLabelEditableRowView *first = rowOfIndex(emails, 0);
    ASSERT_TRUE(first);
    first->valueEditor()->setFocus();
    first->valueEditor()->clear();
    QTest::keyClicks(first->valueEditor(), "a@b c");
    EXPECT_TRUE(first->addButton()->isHidden());
    first->valueEditor()->clear();
    QTest::keyClicks(first->valueEditor(), "ab.example");
    first->finishEditing();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains("does not contain"));
    EXPECT_EQ(first->editText(), "ab.example");
    EXPECT_EQ(stored(copy, kABEmailProperty).valueAtIndex(0).toString(), "dora@home.example");
}

// A refused address ends its editing with one critical alert, worded for
// what is wrong with it: a blank, comma or semicolon in a text without "@",
// or no "@" at all.
TEST_F(ContactDetails, ARefusedEmailTellsWhyInACriticalAlert)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    auto view = makeView(copy);
    view->setEdited(true);
    WABKRolloverLabelEditableRowView *first = rowOfIndex(view->setRow(kABEmailProperty), 0);
    ASSERT_TRUE(first);
    const QString forbidden = QStringLiteral("Email address contains forbidden characters like \",\" or \";\" or \"<space>\".");
    const QString noAt = QStringLiteral("Email address does not contain any \"@\" character.");
    const struct
    {
        const char *typed;
        QString message;
    } cases[] = {{"dora example", forbidden}, {"dora,example", forbidden}, {"dora;example", forbidden},
                 {"dora.example", noAt}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        alertRequests.clear();
        first->valueEditor()->setFocus();
        first->valueEditor()->clear();
        QTest::keyClicks(first->valueEditor(), c.typed);
        first->finishEditing();
        ASSERT_EQ(alertRequests.size(), 1);
        const platform::AlertRequest &alert = alertRequests.first();
        EXPECT_EQ(alert.style, platform::AlertRequest::Style::Critical);
        EXPECT_EQ(alert.messageText, c.message);
        EXPECT_EQ(alert.informativeText, QStringLiteral("Please, enter a valid email address."));
        EXPECT_EQ(alert.buttons, QStringList{QStringLiteral("OK")});
        EXPECT_EQ(stored(copy, kABEmailProperty).valueAtIndex(0).toString(), "dora@home.example");
    }
}

namespace {

// The program's mail templates as the e-mail submenu sees them: each time
// the submenu shows, one item per template after the owner's two items,
// sending sendMailTo: with itself to the first item's target.
class MailTemplatesStandIn : public QObject
{
    Q_OBJECT
public:
    QObject first;
    int updates = 0;
    MailTemplatesStandIn() { first.setProperty("uniqueId", QStringLiteral("T-1")); }
    Q_INVOKABLE void menuNeedsUpdate(QMenu *menu)
    {
        ++updates;
        QList<QAction *> items = menu->actions();
        while (items.size() > 2)
            delete items.takeLast();
        QObject *target = items.first()->property("target").value<QObject *>();
        QAction *item = menu->addAction(QStringLiteral("Welcome | Hello"));
        item->setData(QVariant::fromValue<QObject *>(&first));
        connect(item, &QAction::triggered, item, [item, target] { platform::sendSelector(target, "sendMailTo:", item); });
    }
};

} // namespace

TEST_F(ContactDetails, NewEmailMessageOpensTheTemplateSubmenu)
{
    auto view = makeView(contact);
    auto *emails = qobject_cast<WABKEmailsSetRowView *>(view->setRow(kABEmailProperty));
    ASSERT_TRUE(emails);
    setDefault("MailActionIndex", 0);
    const QString second = emails->observedMultiValue().valueAtIndex(1).toString();
    QMenu *menu = emails->actionMenu(1);
    QAction *newMessage = menu->actions().first();
    EXPECT_EQ(newMessage->text(), "New Email Message");
    QMenu *submenu = newMessage->menu();
    ASSERT_TRUE(submenu);
    // Without the program's templates: "Without Template" and a separator only.
    Q_EMIT submenu->aboutToShow();
    ASSERT_EQ(submenu->actions().size(), 2);
    EXPECT_EQ(submenu->actions().at(0)->text(), "Without Template");
    EXPECT_TRUE(submenu->actions().at(1)->isSeparator());
    submenu->actions().at(0)->trigger();
    EXPECT_EQ(mailed, QStringList{"mail:" + second});

    MailTemplatesStandIn templates;
    platform::ClassRegistry::registerClass(QStringLiteral("WABAddressBookMailTemplates"), [&] { return &templates; });
    Q_EMIT submenu->aboutToShow();
    Q_EMIT submenu->aboutToShow();
    EXPECT_EQ(templates.updates, 2);
    ASSERT_EQ(submenu->actions().size(), 3);
    // Building the action menu again keeps the one submenu.
    EXPECT_EQ(emails->actionMenu(1)->actions().first()->menu(), submenu);
    submenu->actions().at(2)->trigger();
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABAddressBookMailTemplates"));
    ASSERT_EQ(templateMails.size(), 1);
    EXPECT_EQ(templateMails.first().person->uniqueId(), contact->uniqueId());
    EXPECT_EQ(templateMails.first().addresses, QStringList{second});
    EXPECT_EQ(templateMails.first().templateUniqueId, "T-1");
    EXPECT_EQ(mailed.size(), 1);
}

TEST_F(ContactDetails, ADroppedPhotoEnablesRemoveAndReachesTheEditedContact)
{
    auto view = makeView(contact);
    WABKIdentityRowView *identity = view->identityRow();
    WTKIdentityImageView *well = identity->imageView();
    ASSERT_TRUE(well && well->removeButton());

    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(QColor(200, 30, 30));
    // What the well does with a dropped or pasted picture.
    const auto drop = [&] {
        well->setImage(picture);
        platform::NotificationCenter::defaultCenter().postNotification(
            QString::fromLatin1(WTKIdentityImageView::changedNotification), well);
    };

    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    view->bindContact(copy);
    view->setEdited(true);
    EXPECT_FALSE(well->removeButton()->isEnabled());
    drop();
    EXPECT_TRUE(well->removeButton()->isEnabled());
    const QImage stored = QImage::fromData(copy->imageData());
    EXPECT_EQ(stored.size(), QSize(40, 30));
    EXPECT_EQ(stored.pixelColor(5, 5), QColor(200, 30, 30));
    EXPECT_EQ(identity->image().size(), QSize(40, 30));

    // Another contact without photo: nothing to remove.
    view->bindContact(contact);
    EXPECT_TRUE(well->image().isNull());
    EXPECT_FALSE(well->removeButton()->isEnabled());
    EXPECT_TRUE(contact->imageData().isEmpty());
}

// Edit > Paste on the focused well (the paste: command) gives the edited
// contact the picture on the pasteboard; in read mode it changes nothing.
TEST_F(ContactDetails, APictureOnThePasteboardPastedOnTheWellReachesTheEditedContact)
{
    auto view = makeView(contact);
    WABKIdentityRowView *identity = view->identityRow();
    WTKIdentityImageView *well = identity->imageView();
    QImage picture(24, 18, QImage::Format_ARGB32);
    picture.fill(QColor(30, 120, 200));
    QGuiApplication::clipboard()->setImage(picture);

    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    view->bindContact(copy);
    ASSERT_TRUE(platform::sendSelector(well, "paste:"));
    EXPECT_TRUE(copy->imageData().isEmpty()) << "read mode";

    view->setEdited(true);
    ASSERT_TRUE(platform::sendSelector(well, "paste:"));
    const QImage stored = QImage::fromData(copy->imageData());
    EXPECT_EQ(stored.size(), QSize(24, 18));
    EXPECT_EQ(stored.pixelColor(3, 3), QColor(30, 120, 200));
    EXPECT_EQ(well->image().size(), QSize(24, 18));
    QGuiApplication::clipboard()->clear();
}

TEST_F(ContactDetails, APhoneNumbersMenuOffersDialAndFaxOnlyWithTheirPlugIns)
{
    auto view = makeView(contact);
    WABKSetRowView *phones = view->setRow(kABPhoneProperty);
    ASSERT_TRUE(phones);
    const auto enabled = [phones](const QString &title) {
        for (QAction *item : phones->actionMenu(0)->actions())
            if (item->text() == title)
                return item->isEnabled();
        ADD_FAILURE() << "no item " << title.toStdString();
        return false;
    };
    // The fixture's phone plug-in dials; nothing faxes.
    EXPECT_TRUE(enabled(QStringLiteral("Dial...")));
    EXPECT_FALSE(enabled(QStringLiteral("Fax...")));
    EXPECT_TRUE(enabled(QStringLiteral("Copy Number into Clipboard")));
    PhoneRecorder fax;
    platform::ClassRegistry::registerClass(QStringLiteral("WABFaxController"), [&fax] { return &fax; });
    EXPECT_TRUE(enabled(QStringLiteral("Fax...")));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABFaxController"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABPhoneController"));
    EXPECT_FALSE(enabled(QStringLiteral("Dial...")));
}

TEST_F(ContactDetails, PlainClicksFollowTheirActionIndex)
{
    auto view = makeView(contact);
    WABKSetRowView *emails = view->setRow(kABEmailProperty);
    WABKSetRowView *phones = view->setRow(kABPhoneProperty);
    WABKSetRowView *urls = view->setRow(kABURLsProperty);
    WABKSetRowView *custom = view->setRow(kWCKCustomFieldProperty);
    const auto click = [](WABKSetRowView *group) { group->launchAction(group->entryRows().first()); };

    setDefault("MailActionIndex", 0);
    click(emails);
    setDefault("MailActionIndex", 1);
    click(emails);
    setDefault("MailActionIndex", 2);
    click(emails);
    EXPECT_EQ(mailed, (QStringList{"mail:dora@home.example", "editor:dora@home.example"}));
    EXPECT_EQ(largeType.texts, (QStringList{"dora@home.example"}));

    setDefault("PhoneActionIndex", 2);
    click(phones);
    EXPECT_TRUE(phone.calls.isEmpty());
    setDefault("PhoneActionIndex", 0);
    click(phones);
    ASSERT_EQ(phone.calls.size(), 1);
    EXPECT_TRUE(phone.calls.first().startsWith(contact->uniqueId()));

    setDefault("URLActionIndex", 0);
    click(urls);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("http://www.norvale.example")}));

    setDefault("CustomFieldActionIndex", 1);
    click(custom);
    EXPECT_EQ(QApplication::clipboard()->text(), "cat");
    setDefault("CustomFieldActionIndex", 5);
    largeType.texts.clear();
    click(custom);
    EXPECT_TRUE(largeType.texts.isEmpty());

    // Without the contacts controller large type does nothing.
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactController"));
    setDefault("CustomFieldActionIndex", 0);
    click(custom);
    EXPECT_TRUE(largeType.texts.isEmpty());
}

// The custom fields' menu holds exactly its two items, in the positions the
// action index counts: 0 large type, 1 copy.
TEST_F(ContactDetails, ACustomFieldsMenuHoldsLargeTypeThenCopyAndNothingElse)
{
    auto view = makeView(contact);
    WABKSetRowView *custom = view->setRow(kWCKCustomFieldProperty);
    ASSERT_TRUE(custom && !custom->entryRows().isEmpty());
    const int index = custom->entryRows().first()->tag();
    const QList<QAction *> items = custom->actionMenu(index)->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Large Type"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Copy Value into Clipboard"));
    QApplication::clipboard()->clear();
    items[1]->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "cat");
    largeType.texts.clear();
    items[0]->trigger();
    EXPECT_EQ(largeType.texts, (QStringList{"cat"}));
}

// Shown as stored (as the import review shows them), the e-mails still put
// their primary address on top; the phones keep the stored order, the last
// first.
TEST_F(ContactDetails, ThePrimaryEmailHeadsItsGroupEvenWhenShownAsStored)
{
    ABMutableMultiValue emails = stored(contact, kABEmailProperty).mutableCopy();
    emails.setPrimaryIdentifier(emails.identifierAtIndex(0));
    contact->setValueForProperty(emails.toVariant(), kABEmailProperty);
    auto view = makeView(contact);
    // The stored index of each entry, top first.
    const auto shown = [](WABKSetRowView *group) {
        group->setRearrange(false);
        group->refreshView();
        QList<int> stored;
        for (WABKRolloverLabelEditableRowView *row : group->entryRows())
            stored << row->tag();
        return stored;
    };
    EXPECT_EQ(shown(view->setRow(kABEmailProperty)), (QList<int>{0, 1}));
    EXPECT_EQ(shown(view->setRow(kABPhoneProperty)), (QList<int>{2, 1, 0}));
    // Nothing was written back by showing.
    EXPECT_EQ(stored(contact, kABEmailProperty).primaryIdentifier(), emails.primaryIdentifier());
}

// Copy and large type of a web page take the address as typed (or the page
// a "/ABPerson/" value names), whatever its scheme; a value that makes no
// address, like an entry without value, leaves the clipboard alone and
// shows nothing.
TEST_F(ContactDetails, CopyAndLargeTypeTakeTheTypedAddressAndNothingFromAMissingValue)
{
    auto view = makeView(contact);
    const struct
    {
        QString property, label, value, given;
    } cases[] = {
        {kABURLsProperty, kABHomePageLabel, "www.norvale.example", "www.norvale.example"},
        {kABURLsProperty, kABHomePageLabel, "ftp://files.norvale.example/plan.pdf", "ftp://files.norvale.example/plan.pdf"},
        {kABURLsProperty, kABHomePageLabel, "addressbook://x/ABPerson/dora.example/me", "http://dora.example/me"},
        {kABURLsProperty, kABHomePageLabel, "not an address", ""},
        {kWCKCustomFieldProperty, "pet", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        contact->setValueForProperty(abtest::multi({{c.label, c.value}}), c.property);
        WABKSetRowView *group = view->setRow(c.property);
        group->refreshView();
        ASSERT_EQ(group->entryRows().size(), 1);
        QApplication::clipboard()->setText(QStringLiteral("untouched"));
        largeType.texts.clear();
        group->runAction(WABKDetails::Action::Copy, 0);
        group->runAction(WABKDetails::Action::LargeType, 0);
        EXPECT_EQ(QApplication::clipboard()->text(), c.given.isEmpty() ? QStringLiteral("untouched") : c.given);
        EXPECT_EQ(largeType.texts, c.given.isEmpty() ? QStringList() : QStringList{c.given});
    }
}

TEST_F(ContactDetails, AddressesMapCopyAndMailingLabel)
{
    auto view = makeView(contact);
    auto *addresses = qobject_cast<WABKAddressesSetRowView *>(view->setRow(kABAddressProperty));
    ASSERT_TRUE(addresses);
    // The work address in France is stored first and primary: shown first.
    const auto rows = addresses->entryRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.first()->tag(), 0);
    setDefault("AddressActionIndex", 1);
    addresses->launchAction(rows.first());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().toString(QUrl::FullyEncoded).endsWith("q=12+Rue+Haute+++75001+Paris++France"));
    setDefault("AddressActionIndex", 4);
    addresses->launchAction(rows.first());
    EXPECT_EQ(opened.size(), 1);
    addresses->runAction(WABKDetails::Action::MailingLabel, 0);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(contact->displayName() + "\n12 Rue Haute"));
}

// Large type shows the address as it reads; the copies drop a single
// leading blank, as the mailing label does.
TEST_F(ContactDetails, LargeTypeShowsTheAddressAsItReadsAndCopiesDropALeadingBlank)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    ABMutableMultiValue addresses;
    addresses.addValue(QVariantMap{{kABAddressStreetKey, QStringLiteral(" 3 Quai Fleuri")},
                                   {kABAddressCityKey, QStringLiteral("Annecy")},
                                   {kABAddressCountryCodeKey, QStringLiteral("fr")}},
                       kABHomeLabel);
    copy->setValueForProperty(addresses.toVariant(), kABAddressProperty);
    auto view = makeView(copy);
    auto *group = qobject_cast<WABKAddressesSetRowView *>(view->setRow(kABAddressProperty));
    ASSERT_TRUE(group);
    const QString formatted = WCKPerson::prettyPrintFormattedAddress(addresses.valueAtIndex(0).toMap());
    ASSERT_TRUE(formatted.startsWith(QLatin1String(" 3 Quai Fleuri"))) << formatted.toStdString();
    largeType.texts.clear();
    group->runAction(WABKDetails::Action::LargeType, 0);
    EXPECT_EQ(largeType.texts, QStringList{formatted});
    group->runAction(WABKDetails::Action::Copy, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), formatted.mid(1));
    group->runAction(WABKDetails::Action::MailingLabel, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), copy->displayName() + QLatin1Char('\n') + formatted);
}

// The first address of a contact without any, added from the section's +:
// a work address holding only the new-address country, appended as the
// primary entry (radio on, fields in bold) and open for editing; one added
// from it comes before it in the stored order and is not primary.
TEST_F(ContactDetails, TheFirstNewAddressIsThePrimaryAndHoldsOnlyTheCountry)
{
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("de"), "DefaultAddressCountryCode");
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    copy->setValueForProperty(QVariant(), kABAddressProperty);
    auto view = makeView(copy);
    view->setEdited(true);
    auto *addresses = qobject_cast<WABKAddressesSetRowView *>(view->setRow(kABAddressProperty));
    ASSERT_TRUE(addresses);
    ASSERT_TRUE(addresses->entryRows().isEmpty());
    addresses->createRowViewFromRowView(addresses->sectionRow());
    ASSERT_EQ(addresses->entryRows().size(), 1);
    auto *first = qobject_cast<WABKRolloverARLabelRowView *>(addresses->entryRows().first());
    ASSERT_TRUE(first);
    ABMultiValue mv = stored(copy, kABAddressProperty);
    ASSERT_EQ(mv.count(), 1);
    EXPECT_EQ(mv.labelAtIndex(0), kABWorkLabel);
    EXPECT_EQ(mv.valueAtIndex(0).toMap(), (QVariantMap{{kABAddressCountryCodeKey, QStringLiteral("de")},
                                                      {kABAddressCountryKey, QStringLiteral("Germany")}}));
    EXPECT_EQ(mv.primaryIdentifier(), mv.identifierAtIndex(0));
    EXPECT_TRUE(first->isEdited());
    EXPECT_TRUE(first->radioButton()->isChecked());
    EXPECT_TRUE(first->streetEditControl()->font().bold());
    EXPECT_EQ(first->countryEditControl()->text(), QStringLiteral("Germany"));

    addresses->createRowViewFromRowView(first);
    mv = stored(copy, kABAddressProperty);
    ASSERT_EQ(mv.count(), 2);
    EXPECT_EQ(mv.primaryIdentifier(), mv.identifierAtIndex(1)) << "the first address stays primary";
    auto *second = qobject_cast<WABKRolloverARLabelRowView *>(rowOfIndex(addresses, 0));
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->radioButton()->isChecked());
    EXPECT_FALSE(second->streetEditControl()->font().bold());
    platform::UserDefaults::standardUserDefaults().setObject(QVariant(), "DefaultAddressCountryCode");
}

// In edit mode only the address at index 0 offers an add, and only once its
// street is filled in; typing into a field of an address shows that row's
// add button only on the address at index 0, as soon as the typed field is
// not empty.
TEST_F(ContactDetails, OnlyTheFirstAddressOffersAnAddWhileItsFieldsAreTyped)
{
    // The first address has no street, only a city.
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    ABMutableMultiValue stored;
    stored.addValue(QVariantMap{{kABAddressCityKey, QStringLiteral("Annecy")}, {kABAddressCountryCodeKey, QStringLiteral("fr")}},
                    kABHomeLabel);
    stored.addValue(QVariantMap{{kABAddressStreetKey, QStringLiteral("3 Quai Fleuri")}}, kABWorkLabel);
    copy->setValueForProperty(stored.toVariant(), kABAddressProperty);
    auto view = makeView(copy);
    view->show();
    view->setEdited(true);
    auto *addresses = qobject_cast<WABKAddressesSetRowView *>(view->setRow(kABAddressProperty));
    ASSERT_TRUE(addresses);
    EXPECT_TRUE(rowOfIndex(addresses, 0)->addButton()->isHidden()) << "a first address without street offers no add";
    EXPECT_TRUE(rowOfIndex(addresses, 1)->addButton()->isHidden());
    for (const int tag : {1, 0}) {
        SCOPED_TRACE(tag);
        auto *row = qobject_cast<WABKRolloverARLabelRowView *>(rowOfIndex(addresses, tag));
        ASSERT_TRUE(row);
        QLineEdit *city = row->cityEditControl();
        city->clear();
        QTest::keyClicks(city, "L");
        EXPECT_EQ(!row->addButton()->isHidden(), tag == 0);
        // The typed field emptied again: no add button.
        QTest::keyClick(city, Qt::Key_Backspace);
        EXPECT_TRUE(row->addButton()->isHidden());
    }

    // A first address with a street offers an add as its edit form opens.
    auto withStreet = WCKEditableCopyPerson::copyOfPerson(*contact);
    ABMutableMultiValue streets;
    streets.addValue(QVariantMap{{kABAddressStreetKey, QStringLiteral("1 Rue Royale")}}, kABHomeLabel);
    withStreet->setValueForProperty(streets.toVariant(), kABAddressProperty);
    auto streetView = makeView(withStreet);
    streetView->show();
    streetView->setEdited(true);
    auto *streetAddresses = qobject_cast<WABKAddressesSetRowView *>(streetView->setRow(kABAddressProperty));
    ASSERT_TRUE(streetAddresses);
    EXPECT_FALSE(rowOfIndex(streetAddresses, 0)->addButton()->isHidden());
}

// The primary address shows its five fields in bold with its value; choosing
// another address as primary moves the bold there.
TEST_F(ContactDetails, ThePrimaryAddressShowsItsFieldsInBold)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    auto view = makeView(copy);
    view->setEdited(true);
    auto *addresses = qobject_cast<WABKAddressesSetRowView *>(view->setRow(kABAddressProperty));
    ASSERT_TRUE(addresses);
    const auto rowAt = [&](int tag) -> WABKRolloverARLabelRowView * {
        for (WABKRolloverLabelEditableRowView *row : addresses->entryRows())
            if (row->tag() == tag)
                return qobject_cast<WABKRolloverARLabelRowView *>(row);
        return nullptr;
    };
    const auto boldFields = [](WABKRolloverARLabelRowView *row) {
        int bold = 0;
        for (int f = 0; f < WABKDetails::AddressFieldCount; ++f)
            bold += row->field(WABKDetails::AddressField(f))->font().bold() ? 1 : 0;
        return bold;
    };
    ASSERT_TRUE(rowAt(0) && rowAt(1));
    EXPECT_EQ(boldFields(rowAt(0)), 5);
    EXPECT_EQ(boldFields(rowAt(1)), 0);
    EXPECT_TRUE(rowAt(0)->radioButton()->isChecked());

    addresses->setAsPrimaryRowViewFromRowView(rowAt(1));
    EXPECT_EQ(boldFields(rowAt(0)), 0);
    EXPECT_EQ(boldFields(rowAt(1)), 5);
    EXPECT_TRUE(rowAt(1)->radioButton()->isChecked());
}

// A new address waits for its street: the focus goes there once the row
// is in place; a new e-mail's focus goes to its text.
TEST_F(ContactDetails, ANewAddressTakesTheFocusInItsStreet)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    auto view = makeView(copy);
    WABKAddressesSetRowView *addresses = editAddressesIn(*view);
    ASSERT_TRUE(addresses);
    addresses->createRowViewFromRowView(addresses->entryRows().first());
    auto *added = qobject_cast<WABKRolloverARLabelRowView *>(addresses->entryRows().at(1));
    ASSERT_TRUE(added);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->focusWidget() == added->streetEditControl(); }))
        << (view->focusWidget() ? view->focusWidget()->metaObject()->className() : "none");
    // From the country pop-up the keyboard goes on to the row's radio, add
    // and remove buttons.
    EXPECT_EQ(detailsNextTabStop(added->countryCodePopUpButton()), added->radioButton());
    EXPECT_EQ(detailsNextTabStop(added->radioButton()), added->addButton());
    EXPECT_EQ(detailsNextTabStop(added->addButton()), added->removeButton());

    WABKSetRowView *emails = view->setRow(kABEmailProperty);
    emails->createRowViewFromRowView(emails->entryRows().first());
    WABKRolloverLabelEditableRowView *mail = emails->entryRows().at(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->focusWidget() == mail->valueEditor(); }));
}

TEST_F(ContactDetails, AddressRowsLayOutForTheirCountryAndKeepTheStoredOneWhenRefused)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    auto view = makeView(copy);
    view->setEdited(true);
    auto *addresses = qobject_cast<WABKAddressesSetRowView *>(view->setRow(kABAddressProperty));
    auto *paris = qobject_cast<WABKRolloverARLabelRowView *>(addresses->entryRows().first());
    auto *sf = qobject_cast<WABKRolloverARLabelRowView *>(addresses->entryRows().last());
    ASSERT_TRUE(paris && sf);
    EXPECT_EQ(paris->layoutMethod(), "_formatUsingStreetReturnZIPSpaceCityReturnCountry");
    EXPECT_EQ(sf->layoutMethod(), "_formatUsingStreetReturnCitySpaceStateSpaceZIPReturnCountry");
    // France: ZIP left of City on one line, below the street.
    EXPECT_EQ(paris->zipEditControl()->y(), paris->cityEditControl()->y());
    EXPECT_LT(paris->zipEditControl()->x(), paris->cityEditControl()->x());
    EXPECT_GT(paris->zipEditControl()->y(), paris->streetEditControl()->y());
    EXPECT_TRUE(paris->stateEditControl()->isHidden() || paris->stateEditControl()->placeholderText() == "Region");

    // Choosing Japan stores the code, then the name, and re-arranges.
    paris->chooseCountryTitle(QStringLiteral("Japan"));
    QVariantMap address = stored(copy, kABAddressProperty).valueAtIndex(0).toMap();
    EXPECT_EQ(address.value(kABAddressCountryCodeKey).toString(), "jp");
    EXPECT_EQ(address.value(kABAddressCountryKey).toString(), "Japan");
    EXPECT_EQ(address.value(kABAddressStreetKey).toString(), "12 Rue Haute");
    EXPECT_EQ(paris->layoutCountryCode(), "jp");

    // A delegate that refuses the country keeps the stored country's layout.
    struct Refusing : WABKAddressRowDelegate {
        QVariantMap address{{kABAddressCountryCodeKey, QStringLiteral("fr")}};
        QVariantMap addressValueForRowView(WABKRolloverARLabelRowView *) override { return address; }
        bool checkUpdateValue(const QString &, const QString &, WABKRolloverARLabelRowView *) override { return true; }
        bool shouldUpdateValue(const QString &, const QString &, WABKRolloverARLabelRowView *) override { return false; }
        void updateValue(const QString &, const QString &, WABKRolloverARLabelRowView *) override {}
    } refusing;
    WABKRolloverARLabelRowView row(QRect(0, 0, 400, 20));
    row.setAddressDelegate(&refusing);
    row.setEdited(true);
    row.chooseCountryTitle(QStringLiteral("United States"));
    EXPECT_EQ(row.layoutCountryCode(), "fr");
    EXPECT_EQ(row.countryCodePopUpButton()->currentText(), "France");
    EXPECT_EQ(row.layoutMethod(), "_formatUsingStreetReturnZIPSpaceCityReturnCountry");

    // A new address carries the default country.
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("de"), "DefaultAddressCountryCode");
    EXPECT_EQ(WABKAddressesSetRowView::newAddress().value(kABAddressCountryKey).toString(), "Germany");
    platform::UserDefaults::standardUserDefaults().setObject(QVariant(), "DefaultAddressCountryCode");
    // Without one, the address book's (the system locale's country).
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    ASSERT_TRUE(book);
    EXPECT_EQ(WABKAddressesSetRowView::newAddressCountryCode(), book->defaultCountryCode().toLower());
}

TEST_F(ContactDetails, ChatAccountsMoveBetweenServicesWhenEditingEnds)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    copy->setValueForProperty(abtest::multi({{kABWorkLabel, QStringLiteral("dora.vidal")},
                                             {kABHomeLabel, QStringLiteral("dv2")}}),
                              kABAIMInstantProperty);
    auto view = makeView(copy);
    auto *chat = qobject_cast<WABKIMSetRowView *>(view->setRow(QStringLiteral("chat")));
    ASSERT_TRUE(chat);
    // Skype first in the list, so shown last.
    ASSERT_EQ(chat->accounts().size(), 3);
    EXPECT_EQ(chat->accounts().first().property, "skype");
    EXPECT_EQ(chat->entryRows().last()->tag(), 0);
    // Outside edit mode the group's header stays hidden, accounts or not.
    ASSERT_TRUE(chat->sectionRow());
    EXPECT_TRUE(chat->sectionRow()->isHidden());

    view->setEdited(true);
    EXPECT_FALSE(chat->sectionRow()->isHidden());
    const auto rowOf = [chat](const QString &name) { return accountRow(chat, name); };
    // dora.vidal goes to MSN; dv2 becomes AIM's primary; an empty account is added.
    chat->updateProperty(QStringLiteral("msn"), rowOf("dora.vidal"));
    chat->setAsPrimaryRowViewFromRowView(rowOf("dv2"));
    chat->createRowViewFromRowView(chat->sectionRow());
    EXPECT_TRUE(chat->hasBeenEdited());
    // A change of the contact meanwhile does not throw the edits away.
    copy->setValueForProperty(abtest::multi({{kABWorkLabel, QStringLiteral("other")}}), kABYahooInstantProperty);
    QCoreApplication::processEvents();
    EXPECT_EQ(chat->accounts().size(), 4);

    view->setEdited(false);
    const ABMultiValue aim = stored(copy, kABAIMInstantProperty);
    const ABMultiValue msn = stored(copy, kABMSNInstantProperty);
    // The account added without a name stays, empty, under AIM with the
    // label work.
    EXPECT_EQ(aim.values(), (QVariantList{"dv2", ""}));
    EXPECT_EQ(aim.labelAtIndex(1), kABWorkLabel);
    EXPECT_EQ(aim.primaryValue().toString(), "dv2");
    EXPECT_EQ(msn.values(), (QVariantList{"dora.vidal"}));
    EXPECT_EQ(msn.labelAtIndex(0), kABWorkLabel);
    EXPECT_EQ(stored(copy, kWCKIMSkypeProperty).values(), (QVariantList{"doravidal"}));
    EXPECT_EQ(stored(copy, kWCKIMSkypeProperty).identifiers(), stored(contact, kWCKIMSkypeProperty).identifiers());
    EXPECT_TRUE(chat->sectionRow()->isHidden());
}

// A chat account's service: "(Skype)" in the regular font, inert and flush
// right in read mode, never covered by a long account name; in edit mode the
// bare name, bold, in an enabled pop-up 38 points from the row's right edge
// that the keyboard reaches after the account name. Narrowed, the row keeps
// the pop-up at that distance.
TEST_F(ContactDetails, AChatRowsServiceStaysClearOfItsAccountName)
{
    WABKRolloverIMLabelEditableRowView row(QRect(0, 0, 300, 20));
    row.setService(QStringLiteral("skype"));
    row.setValueText(QStringLiteral("a.very.long.screen.name.that.would.run.under.the.service@example.org"));
    row.setEdited(false);
    WTKDetailsPopUpButton *service = row.imTypeControl();
    EXPECT_FALSE(service->isHidden());
    EXPECT_EQ(service->shownTitle(), QStringLiteral("(Skype)"));
    EXPECT_EQ(row.serviceText(), QStringLiteral("(Skype)"));
    EXPECT_FALSE(service->isReallyEnabled());
    EXPECT_FALSE(service->font().bold());
    EXPECT_EQ(service->x() + service->width(), row.width());
    EXPECT_LT(row.valueControl()->geometry().right(), service->x());
    saveGalleryImage(QStringLiteral("details-chat-row-read"), row.grab().toImage());

    row.setEditText(QStringLiteral("a.very.long.screen.name"));
    row.setEdited(true);
    saveGalleryImage(QStringLiteral("details-chat-row-edit"), row.grab().toImage());
    EXPECT_TRUE(service->isReallyEnabled());
    EXPECT_EQ(service->shownTitle(), QStringLiteral("Skype"));
    EXPECT_TRUE(service->font().bold());
    for (const int width : {300, 260}) {
        SCOPED_TRACE(width);
        row.setMaxWidth(width);
        const QRect popUp = service->geometry();
        EXPECT_LE(popUp.width(), 70);
        EXPECT_EQ(popUp.height(), 16);
        EXPECT_EQ(popUp.x() + popUp.width(), width - 38);
        EXPECT_LT(row.valueEditor()->geometry().right(), popUp.x());
    }
    EXPECT_EQ(detailsNextTabStop(row.valueEditor()), service);
    EXPECT_EQ(detailsNextTabStop(service), row.addButton());
}

// A service chosen in the pop-up goes to the group; an account of a service
// none of the six names shows the first and reports what is chosen then.
TEST(ContactViews, AChatRowReportsTheServiceChosenInItsPopUp)
{
    struct Group : WABKEntryRowDelegate {
        QStringList services;
        void updateProperty(const QString &service, WABKRolloverLabelEditableRowView *) override { services << service; }
    } group;
    WABKRolloverIMLabelEditableRowView row(QRect(0, 0, 300, 20));
    row.setDelegate(&group);
    row.setService(QStringLiteral("gadu"));
    row.setEdited(true);
    WTKDetailsPopUpButton *service = row.imTypeControl();
    EXPECT_EQ(service->shownTitle(), QStringLiteral("AIM"));
    const QList<QAction *> items = service->menu()->actions();
    ASSERT_EQ(items.size(), 6);
    const QStringList keys{"aim", "icq", "msn", "yahoo", "jabber", "skype"};
    for (int i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items.at(i)->data().toString(), keys.at(i));
        items.at(i)->trigger();
        EXPECT_EQ(group.services.value(i), keys.at(i));
        EXPECT_EQ(service->indexOfSelectedItem(), i);
    }
}

TEST_F(ContactDetails, ChatClicksOpenEncodedServiceAddresses)
{
    auto view = makeView(contact);
    auto *chat = qobject_cast<WABKIMSetRowView *>(view->setRow(QStringLiteral("chat")));
    WABKRolloverLabelEditableRowView *aimRow = chat->entryRows().first();
    ASSERT_EQ(chat->accounts()[aimRow->tag()].property, "aim");
    // Read mode names the service in parentheses; the pop-up waits for edit mode.
    auto *skypeRow = qobject_cast<WABKRolloverIMLabelEditableRowView *>(chat->entryRows().last());
    ASSERT_TRUE(skypeRow);
    EXPECT_EQ(skypeRow->imTypeControl()->shownTitle(), "(Skype)");
    EXPECT_FALSE(skypeRow->imTypeControl()->isReallyEnabled());
    skypeRow->setEdited(true);
    EXPECT_TRUE(skypeRow->imTypeControl()->isReallyEnabled());
    EXPECT_EQ(skypeRow->imTypeControl()->shownTitle(), "Skype");
    skypeRow->setEdited(false);
    setDefault("AIMActionIndex", -1);
    chat->launchAction(aimRow);
    setDefault("AIMActionIndex", 5);
    chat->launchAction(aimRow);
    setDefault("AIMActionIndex", 3); // the iDisk mount is gone
    chat->launchAction(aimRow);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("aim://dora.vidal")}));
    QMenu *menu = chat->actionMenu(aimRow->tag());
    chat->buildMenu(aimRow, QPoint());
    menu->hide();
    bool iDiskDisabled = false;
    for (QAction *a : menu->actions())
        if (a->text() == "Mount iDisk's Public Folder")
            iDiskDisabled = !a->isEnabled();
    EXPECT_TRUE(iDiskDisabled);
}

// A Skype account's plain click follows "3_SkypeActionIndex": the chat and
// the call open their Skype addresses, the video conference goes through
// the Skype bridge (which, with no client answering, opens the video call
// address), 4 does nothing.
TEST_F(ContactDetails, SkypeClicksChatCallAndVideoThroughTheBridge)
{
    UrlCatcher bridge;
    QDesktopServices::setUrlHandler(QStringLiteral("skype"), &bridge, "open");
    SkypeService::setSharedInstance(nullptr); // the bridge of a system without Skype client
    auto view = makeView(contact);
    auto *chat = qobject_cast<WABKIMSetRowView *>(view->setRow(QStringLiteral("chat")));
    ASSERT_TRUE(chat);
    WABKRolloverLabelEditableRowView *skypeRow = chat->entryRows().last();
    ASSERT_EQ(chat->accounts()[skypeRow->tag()].property, "skype");
    struct Case { qint64 index; QList<QUrl> opened; QList<QUrl> bridged; };
    const Case cases[] = {
        {0, {QUrl("skype:doravidal?chat")}, {}},
        {1, {QUrl("skype:doravidal?call")}, {}},
        {2, {}, {QUrl("skype:doravidal?call&video=true")}},
        {4, {}, {}},
    };
    for (const Case &c : cases) {
        opened.clear();
        bridge.opened.clear();
        setDefault("3_SkypeActionIndex", c.index);
        chat->launchAction(skypeRow);
        EXPECT_EQ(opened, c.opened) << c.index;
        EXPECT_EQ(bridge.opened, c.bridged) << c.index;
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("skype"));
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("3_SkypeActionIndex"));
}

// Changing an account's service changes only its service: a primary AIM
// account moved to MSN is MSN's primary once editing ends, and an account
// stored without a label is written back without one.
TEST_F(ContactDetails, AMovedPrimaryAccountStaysPrimaryAndAnUnlabelledOneStaysUnlabelled)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    storeAccounts(copy, kABAIMInstantProperty, {{kABWorkLabel, "dora.vidal"}, {kABHomeLabel, "dv2"}}, 0);
    ABMutableMultiValue jabber;
    ASSERT_TRUE(WCKMultiValue::appendEntry(jabber, QStringLiteral("dora@jabber.example"), QString(), QString())
                    .size());
    copy->setValueForProperty(jabber.toVariant(), kABJabberInstantProperty);
    auto view = makeView(copy);
    auto *chat = qobject_cast<WABKIMSetRowView *>(view->setRow(QStringLiteral("chat")));
    ASSERT_TRUE(chat);
    view->setEdited(true);
    WABKRolloverLabelEditableRowView *moved = accountRow(chat, "dora.vidal");
    ASSERT_TRUE(moved);
    chat->updateProperty(QStringLiteral("msn"), moved);
    // The account shown is still the primary one.
    EXPECT_TRUE(moved->isPrimary());
    view->setEdited(false);
    const ABMultiValue msn = stored(copy, kABMSNInstantProperty);
    EXPECT_EQ(msn.values(), (QVariantList{"dora.vidal"}));
    EXPECT_EQ(msn.primaryValue().toString(), "dora.vidal");
    EXPECT_EQ(stored(copy, kABAIMInstantProperty).values(), (QVariantList{"dv2"}));
    const ABMultiValue storedJabber = stored(copy, kABJabberInstantProperty);
    ASSERT_EQ(storedJabber.count(), 1);
    EXPECT_EQ(storedJabber.labelAtIndex(0), QString());
}

// A Skype account's menu pictures its three conversations, in Skype's
// colours, and nothing else.
TEST_F(ContactDetails, ASkypeAccountsMenuPicturesItsConversations)
{
    auto view = makeView(contact);
    auto *chat = qobject_cast<WABKIMSetRowView *>(view->setRow(QStringLiteral("chat")));
    ASSERT_TRUE(chat);
    WABKRolloverLabelEditableRowView *skypeRow = chat->entryRows().last();
    ASSERT_EQ(chat->accounts()[skypeRow->tag()].property, "skype");
    chat->buildMenu(skypeRow, QPoint());
    QMenu *menu = chat->actionMenu(skypeRow->tag());
    menu->hide();
    QStringList pictured;
    for (QAction *a : menu->actions())
        if (!a->icon().isNull())
            pictured << a->text();
    EXPECT_EQ(pictured, (QStringList{"Start Conversation", "Start Audio Conference", "Start Video Conference"}));
    const QImage skype = menu->actions().first()->icon().pixmap(16, 16).toImage();
    const QImage aim = WABKRowArtwork::chatMenuIcon(WABKRowArtwork::ChatPicture::Text, false).pixmap(16, 16).toImage();
    ASSERT_FALSE(skype.isNull());
    EXPECT_NE(skype, aim);
}

// An account of a service other than AIM and Skype has the chat menu, and its
// plain click follows "ChatActionIndex": 0 and a negative value open its
// service address, 1 shows it in large type, 3 copies it; 2 (the separator's
// place) and values past the menu do nothing.
TEST_F(ContactDetails, OtherServicesAccountsFollowTheChatActionIndex)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    copy->setValueForProperty(abtest::multi({{kABWorkLabel, QStringLiteral("dora@msn.example")}}),
                              kABMSNInstantProperty);
    auto view = makeView(copy);
    auto *chat = qobject_cast<WABKIMSetRowView *>(view->setRow(QStringLiteral("chat")));
    ASSERT_TRUE(chat);
    WABKRolloverLabelEditableRowView *msnRow = accountRow(chat, "dora@msn.example");
    ASSERT_TRUE(msnRow);
    chat->buildMenu(msnRow, QPoint());
    QMenu *menu = chat->actionMenu(msnRow->tag());
    menu->hide();
    QStringList items;
    for (const QAction *a : menu->actions())
        items << (a->isSeparator() ? QString() : a->text());
    EXPECT_EQ(items, (QStringList{"Start chat", "Large Type", "", "Copy Account into Clipboard"}));

    struct Case { qint64 index; QList<QUrl> opened; QStringList largeType; bool copied; };
    const Case cases[] = {
        {-1, {QUrl("msn://dora@msn.example")}, {}, false},
        {0, {QUrl("msn://dora@msn.example")}, {}, false},
        {1, {}, {"dora@msn.example"}, false},
        {2, {}, {}, false},
        {4, {}, {}, false},
        {3, {}, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        opened.clear();
        largeType.texts.clear();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        setDefault("ChatActionIndex", c.index);
        chat->launchAction(msnRow);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(largeType.texts, c.largeType);
        EXPECT_EQ(QApplication::clipboard()->text(), c.copied ? "dora@msn.example" : "before");
    }
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("ChatActionIndex"));
}

// The primary account is chosen per service: another AIM account made
// primary leaves MSN's primary where it was. A label chosen for an account,
// a custom one too, is stored with it when editing ends.
TEST_F(ContactDetails, AChatPrimaryIsChosenPerServiceAndAChosenLabelIsStored)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    storeAccounts(copy, kABAIMInstantProperty, {{kABWorkLabel, "dora.vidal"}, {kABHomeLabel, "dv2"}}, 0);
    storeAccounts(copy, kABMSNInstantProperty, {{kABWorkLabel, "m1"}, {kABHomeLabel, "m2"}}, 1);
    auto view = makeView(copy);
    auto *chat = qobject_cast<WABKIMSetRowView *>(view->setRow(QStringLiteral("chat")));
    ASSERT_TRUE(chat);
    const auto rowOf = [chat](const QString &name) { return accountRow(chat, name); };
    view->setEdited(true);
    ASSERT_TRUE(rowOf("dv2") && rowOf("m1") && rowOf("m2") && rowOf("doravidal"));
    chat->setAsPrimaryRowViewFromRowView(rowOf("dv2"));
    EXPECT_TRUE(rowOf("dv2")->isPrimary());
    EXPECT_FALSE(rowOf("dora.vidal")->isPrimary());
    EXPECT_TRUE(rowOf("m2")->isPrimary());
    chat->updateLabel(QStringLiteral("Gaming"), rowOf("m1"), true);
    chat->updateLabel(kABOtherLabel, rowOf("doravidal"), false);
    view->setEdited(false);

    const ABMultiValue storedAim = stored(copy, kABAIMInstantProperty);
    EXPECT_EQ(storedAim.primaryValue().toString(), "dv2");
    const ABMultiValue storedMsn = stored(copy, kABMSNInstantProperty);
    EXPECT_EQ(storedMsn.values(), (QVariantList{"m1", "m2"}));
    EXPECT_EQ(storedMsn.primaryValue().toString(), "m2");
    EXPECT_EQ(storedMsn.labelAtIndex(0), "Gaming");
    EXPECT_EQ(stored(copy, kWCKIMSkypeProperty).labelAtIndex(0), kABOtherLabel);
}

// Quick edit edits the contact shown: while editing it is the edited
// contact, after it there is none; a delegate that refuses keeps read mode
// and leaves no edited contact behind.
TEST_F(ContactDetails, QuickEditEditsTheShownContactUnlessTheDelegateRefuses)
{
    struct Delegate : WTKDetailsViewDelegate {
        bool allow = false;
        bool shouldEditDetailsView(WTKDetailsView *) override { return allow; }
    } delegate;
    auto view = makeView(contact);
    view->setDelegate(&delegate);
    WABKSetRowView *emails = view->setRow(kABEmailProperty);
    ASSERT_TRUE(emails && !emails->entryRows().isEmpty());

    view->quickEdit();
    EXPECT_FALSE(view->isEdited());
    EXPECT_FALSE(view->editedObject());
    EXPECT_FALSE(emails->entryRows().first()->isEdited());

    delegate.allow = true;
    view->quickEdit();
    EXPECT_TRUE(view->isEdited());
    EXPECT_EQ(view->editedObject(), contact);
    EXPECT_TRUE(emails->entryRows().first()->isEdited());

    view->edit();
    EXPECT_FALSE(view->isEdited());
    EXPECT_FALSE(view->editedObject());
    view->setDelegate(nullptr);
}

TEST_F(ContactDetails, RememberAsTaskPostsTheDateWithItsFiveKeys)
{
    auto view = makeView(contact);
    auto *dates = qobject_cast<WABKDatesSetRowView *>(view->setRow(kABOtherDatesProperty));
    ASSERT_TRUE(dates);
    wcktest::NotificationRecorder recorder(QString::fromLatin1(WABKDatesSetRowView::dateActionNotification));
    setDefault("DateActionIndex", 2);
    dates->launchAction(dates->entryRows().first());
    EXPECT_TRUE(recorder.infos.isEmpty());
    setDefault("DateActionIndex", -1);
    dates->launchAction(dates->entryRows().first());
    ASSERT_EQ(recorder.infos.size(), 1);
    const QVariantMap info = recorder.last();
    for (const char *key : {"Person", "Date", "Label", "MultiValue", "Frame"})
        EXPECT_TRUE(info.contains(key)) << key;
    EXPECT_EQ(info.value("Label").toString(), kABAnniversaryLabel);
    EXPECT_EQ(info.value("Date").toDateTime().date(), QDate(2015, 6, 20));
    EXPECT_EQ(WCKRecordFromVariant(info.value("Person"))->uniqueId(), contact->uniqueId());
}

// A date reads as the program's shared long date without time, the form the
// card's birthday and printed cards use too.
TEST_F(ContactDetails, ADateReadsAsTheSharedLongDate)
{
    auto view = makeView(contact);
    auto *dates = qobject_cast<WABKDatesSetRowView *>(view->setRow(kABOtherDatesProperty));
    ASSERT_TRUE(dates && !dates->entryRows().isEmpty());
    const QString expected =
        WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(QDateTime(QDate(2015, 6, 20), QTime(12, 0)));
    EXPECT_EQ(dates->entryRows().first()->valueControl()->valueText(), expected);
    view->setEdited(true);
    view->setEdited(false);
    EXPECT_EQ(dates->entryRows().first()->valueControl()->valueText(), expected);
}

TEST_F(ContactDetails, ADateRowWithoutDateClearsItsTextWhenEditingEnds)
{
    WABKRolloverLabelDateRowView row(QRect(0, 0, 400, 20));
    row.setPlaceholder(QStringLiteral("no date"));
    row.setValueText(QStringLiteral("left over"));
    row.setEdited(true);
    row.setEdited(false);
    EXPECT_TRUE(row.valueControl()->valueText().isEmpty());
    EXPECT_EQ(row.valueControl()->text(), "no date");
}

TEST_F(ContactDetails, DatesAreEditedInTheToolkitsDayMonthAndYearFields)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    auto view = makeView(copy);
    auto *dates = qobject_cast<WABKDatesSetRowView *>(view->setRow(kABOtherDatesProperty));
    ASSERT_TRUE(dates);
    view->setEdited(true);
    auto *row = qobject_cast<WABKRolloverLabelDateRowView *>(dates->entryRows().first());
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->dayField()->isHidden());
    EXPECT_EQ(row->dayField()->text(), "20");
    EXPECT_EQ(row->monthField()->text(), "06");
    EXPECT_EQ(row->yearField()->text(), "2015");
    // The fields sit side by side in the order of the user's short dates.
    const QList<WTKARUnitTextField *> order = row->dateFieldsInOrder();
    EXPECT_LT(order.at(0)->x(), order.at(1)->x());
    EXPECT_LT(order.at(1)->x(), order.at(2)->x());

    // The keyboard: label pop-up, the three fields in screen order, then
    // the radio, add and remove buttons.
    QWidget *step = row->leftEditControl();
    for (QWidget *next : {static_cast<QWidget *>(order.at(0)), static_cast<QWidget *>(order.at(1)),
                          static_cast<QWidget *>(order.at(2)), static_cast<QWidget *>(row->radioButton()),
                          static_cast<QWidget *>(row->addButton()), static_cast<QWidget *>(row->removeButton())}) {
        EXPECT_EQ(detailsNextTabStop(step), next) << next->metaObject()->className();
        step = next;
    }

    const auto type = [](QLineEdit *field, const QString &text) {
        field->setText(text);
        Q_EMIT field->editingFinished();
    };
    type(row->dayField(), "21");
    EXPECT_EQ(stored(copy, kABOtherDatesProperty).valueAtIndex(0).toDateTime().date(), QDate(2015, 6, 21));
    type(row->monthField(), "02");
    EXPECT_EQ(stored(copy, kABOtherDatesProperty).valueAtIndex(0).toDateTime().date(), QDate(2015, 2, 21));
    // The day field admits no more than the month's days.
    EXPECT_EQ(row->dayField()->maxValue(), 28);
    type(row->yearField(), "2016");
    EXPECT_EQ(row->dayField()->maxValue(), 29);
    // Outside edit mode the fields hide and the long date shows.
    view->setEdited(false);
    EXPECT_TRUE(row->dayField()->isHidden());
}

// The primary date is bold in its day, month and year fields as in its
// value; choosing another primary, or deleting the primary, moves the bold.
// A plain click on a date runs the item "DateActionIndex" names from the
// first click on, before any menu was opened: 1 shows the long date in large
// type, 3 copies it, 2 and 5 do nothing. Each row acts on its own date, and
// Remember as Task on a date stored without a label sends an empty label.
TEST_F(ContactDetails, DateClicksFollowTheirActionIndexOnTheirOwnDate)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    ABMutableMultiValue dates;
    dates.addValue(QDateTime(QDate(2015, 6, 20), QTime(12, 0)), kABAnniversaryLabel);
    ASSERT_FALSE(WCKMultiValue::appendEntry(dates, QDateTime(QDate(2019, 9, 1), QTime(12, 0)), QString()).isEmpty());
    copy->setValueForProperty(dates.toVariant(), kABOtherDatesProperty);
    auto view = makeView(copy);
    auto *group = qobject_cast<WABKDatesSetRowView *>(view->setRow(kABOtherDatesProperty));
    ASSERT_TRUE(group);
    WABKRolloverLabelEditableRowView *anniversary = rowOfIndex(group, 0);
    WABKRolloverLabelEditableRowView *unlabelled = rowOfIndex(group, 1);
    ASSERT_TRUE(anniversary && unlabelled);
    const auto longDate = [](const QDate &date) {
        return WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(QDateTime(date, QTime(12, 0)));
    };
    EXPECT_EQ(anniversary->valueControl()->valueText(), longDate(QDate(2015, 6, 20)));
    EXPECT_EQ(unlabelled->valueControl()->valueText(), longDate(QDate(2019, 9, 1)));

    struct Case { qint64 index; WABKRolloverLabelEditableRowView *row; QStringList largeType; QString copied; };
    const Case cases[] = {
        {1, unlabelled, {longDate(QDate(2019, 9, 1))}, "before"},
        {1, anniversary, {longDate(QDate(2015, 6, 20))}, "before"},
        {3, unlabelled, {}, longDate(QDate(2019, 9, 1))},
        {2, anniversary, {}, "before"},
        {5, anniversary, {}, "before"},
    };
    wcktest::NotificationRecorder recorder(QString::fromLatin1(WABKDatesSetRowView::dateActionNotification));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        largeType.texts.clear();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        setDefault("DateActionIndex", c.index);
        group->launchAction(c.row);
        EXPECT_EQ(largeType.texts, c.largeType);
        EXPECT_EQ(QApplication::clipboard()->text(), c.copied);
    }
    EXPECT_TRUE(recorder.infos.isEmpty());

    setDefault("DateActionIndex", -1);
    group->launchAction(unlabelled);
    ASSERT_EQ(recorder.infos.size(), 1);
    const QVariant label = recorder.last().value(QStringLiteral("Label"));
    EXPECT_EQ(label.metaType().id(), QMetaType::QString);
    EXPECT_EQ(label.toString(), QString());
    EXPECT_EQ(recorder.last().value(QStringLiteral("Date")).toDateTime().date(), QDate(2019, 9, 1));
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("DateActionIndex"));
}

// The birthday row reads the birthday with the age in whole years, counted
// from today's date: the birthday today gives the new age, tomorrow one less,
// one less than a year ahead 0. A contact without a birthday shown after one
// with a birthday reads nothing of it.
TEST_F(ContactDetails, TheBirthdayReadsWithTheAgeCountedFromToday)
{
    const QDate today = QDate::currentDate();
    struct Case { QDate birthday; int age; };
    const Case cases[] = {
        {today.addYears(-30), 30},
        {today.addYears(-30).addDays(1), 29},
        {today.addMonths(6), 0},
    };
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    auto view = makeView(copy);
    auto *birthday = qobject_cast<WTKRolloverLabelDateRowView *>(view->view(kABBirthdayProperty));
    ASSERT_TRUE(birthday);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.birthday.toString(Qt::ISODate).toStdString());
        copy->setValueForProperty(QDateTime(c.birthday, QTime(12, 0)), kABBirthdayProperty);
        view->bindContact(copy);
        const QString shortDate =
            WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(QDateTime(c.birthday, QTime(12, 0)));
        EXPECT_EQ(birthday->valueButton()->title(), QStringLiteral("%1 - %2 years old").arg(shortDate).arg(c.age));
    }
    copy->setValueForProperty(QVariant(), kABBirthdayProperty);
    view->bindContact(copy);
    EXPECT_EQ(birthday->valueButton()->title(), QString());

    WABKBirthdayValueTransformer transformer;
    EXPECT_FALSE(transformer.transformedValue(QVariant()).isValid());
    EXPECT_FALSE(transformer.allowsReverseTransformation());
}

TEST_F(ContactDetails, ThePrimaryDatesFieldsAreBold)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    copy->setValueForProperty(abtest::multi({{kABAnniversaryLabel, QDateTime(QDate(2015, 6, 20), QTime(12, 0))},
                                             {kABOtherLabel, QDateTime(QDate(2019, 3, 2), QTime(12, 0))}}),
                              kABOtherDatesProperty);
    auto view = makeView(copy);
    auto *dates = qobject_cast<WABKDatesSetRowView *>(view->setRow(kABOtherDatesProperty));
    ASSERT_TRUE(dates);
    view->setEdited(true);
    const auto rowAt = [&](int tag) -> WABKRolloverLabelDateRowView * {
        for (WABKRolloverLabelEditableRowView *row : dates->entryRows())
            if (row->tag() == tag)
                return qobject_cast<WABKRolloverLabelDateRowView *>(row);
        return nullptr;
    };
    const auto boldFields = [](WABKRolloverLabelDateRowView *row) {
        int bold = 0;
        for (WTKARUnitTextField *field : row->dateFieldsInOrder())
            bold += field->font().bold() ? 1 : 0;
        return bold;
    };
    ASSERT_TRUE(rowAt(0) && rowAt(1));
    EXPECT_EQ(boldFields(rowAt(0)), 3);
    EXPECT_EQ(boldFields(rowAt(1)), 0);
    EXPECT_TRUE(rowAt(0)->radioButton()->isChecked());

    dates->setAsPrimaryRowViewFromRowView(rowAt(1));
    EXPECT_EQ(boldFields(rowAt(0)), 0);
    EXPECT_EQ(boldFields(rowAt(1)), 3);
    EXPECT_TRUE(rowAt(1)->radioButton()->isChecked());
    EXPECT_FALSE(rowAt(0)->radioButton()->isChecked());

    dates->deleteRowViewFromRowView(rowAt(1));
    ASSERT_TRUE(rowAt(0));
    EXPECT_EQ(boldFields(rowAt(0)), 3);
}

// A date added in edit mode is the present moment, its time of day
// included, under the anniversary label; it waits for its day to be typed:
// after the moment the new row takes to settle, its day field has the
// keyboard.
TEST_F(ContactDetails, ANewDateIsTypedFromItsDay)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    auto view = makeView(copy);
    view->activateWindow();
    auto *dates = qobject_cast<WABKDatesSetRowView *>(view->setRow(kABOtherDatesProperty));
    ASSERT_TRUE(dates);
    view->setEdited(true);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    dates->createRowViewFromRowView(dates->entryRows().first());
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    const ABMultiValue storedDates = stored(copy, kABOtherDatesProperty);
    ASSERT_EQ(storedDates.count(), 2);
    const QDateTime made = storedDates.valueAtIndex(0).toDateTime();
    EXPECT_TRUE(made >= before && made <= after) << made.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(storedDates.labelAtIndex(0), kABAnniversaryLabel);
    auto *added = qobject_cast<WABKRolloverLabelDateRowView *>(rowOfIndex(dates, 0));
    ASSERT_TRUE(added);
    EXPECT_TRUE(QTest::qWaitFor([&] { return added->dayField()->hasFocus(); }, 5000))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
}

// A date row made with a check button shows the box in edit mode and its
// date fields only while the box is on; one made without shows its fields
// every time it enters edit mode. Outside edit mode neither shows.
TEST(ContactDateRow, TheCheckButtonDecidesWhetherTheDateFieldsShow)
{
    const struct {
        bool withCheckButton;
        bool checked;
        bool fieldsShown;
    } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "check button " << c.withCheckButton << ", on " << c.checked);
        WABKRolloverLabelDateRowView row(QRect(0, 0, 300, 20), c.withCheckButton);
        ASSERT_EQ(row.checkBoxButton() != nullptr, c.withCheckButton);
        if (row.checkBoxButton())
            row.checkBoxButton()->setChecked(c.checked);
        for (int pass = 0; pass < 2; ++pass) {
            row.setEdited(true);
            if (row.checkBoxButton())
                EXPECT_FALSE(row.checkBoxButton()->isHidden());
            for (WTKARUnitTextField *field : row.dateFieldsInOrder())
                EXPECT_EQ(!field->isHidden(), c.fieldsShown) << field->objectName().toStdString();
            row.setEdited(false);
            if (row.checkBoxButton())
                EXPECT_TRUE(row.checkBoxButton()->isHidden());
            for (WTKARUnitTextField *field : row.dateFieldsInOrder())
                EXPECT_TRUE(field->isHidden());
        }
    }
    // Turning the box on while editing brings the fields.
    WABKRolloverLabelDateRowView row(QRect(0, 0, 300, 20), true);
    row.setEdited(true);
    EXPECT_TRUE(row.dayField()->isHidden());
    row.checkBoxButton()->setChecked(true);
    EXPECT_FALSE(row.dayField()->isHidden());
    EXPECT_TRUE(row.keyViewOrder().contains(row.checkBoxButton()));
}

// A date row made on its own names its buttons for dates; a group may
// word them for its kind.
TEST(ContactDateRow, ItsOwnButtonTipsSpeakOfDates)
{
    WABKRolloverLabelDateRowView row(QRect(0, 0, 300, 20));
    EXPECT_EQ(row.addButton()->toolTip(), QStringLiteral("New Date"));
    EXPECT_EQ(row.removeButton()->toolTip(), QStringLiteral("Remove Date"));
    EXPECT_EQ(row.radioButton()->toolTip(), QStringLiteral("Set As Primary Value"));
    row.setAddButtonToolTip(QStringLiteral("Add Date"));
    EXPECT_EQ(row.addButton()->toolTip(), QStringLiteral("Add Date"));
}

// A street of several lines, or one too long for the field, shows all its
// lines in the edit form: its field grows line by line and the lines of the
// country's layout below it move down; the street is stored with its line
// breaks once its editing ends.
TEST_F(ContactDetails, AStreetOfSeveralLinesShowsEveryLineInTheEditForm)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    auto view = makeView(copy);
    WABKAddressesSetRowView *addresses = editAddressesIn(*view);
    ASSERT_TRUE(addresses);
    auto *paris = qobject_cast<WABKRolloverARLabelRowView *>(rowOfIndex(addresses, 0));
    ASSERT_TRUE(paris);
    WABKStreetTextEdit *street = paris->streetEditControl();
    const int oneLine = street->height();
    const int rowOneLine = paris->height();
    EXPECT_EQ(oneLine, paris->zipEditControl()->height());
    const int lineStep = QFontMetrics(street->font()).lineSpacing();

    const QString longStreet = QStringLiteral("Résidence des Grands Platanes, bâtiment C, escalier 4, porte 12");
    const QList<std::pair<QString, int>> cases{{QStringLiteral("12 Rue Haute"), 1},
                                               {QStringLiteral("12 Rue Haute\nBâtiment B"), 2},
                                               {QStringLiteral("12 Rue Haute\nBâtiment B\nEscalier 3"), 3},
                                               {longStreet, 2}};
    for (const auto &[text, lines] : cases) {
        SCOPED_TRACE(text.toStdString());
        street->setText(text);
        if (text == longStreet) {
            // Wrapped at the field's widest, in at least two lines.
            EXPECT_GE(street->height(), oneLine + lineStep);
            EXPECT_LE(street->width(), paris->width() - 95 - 41);
        } else {
            EXPECT_EQ(street->height(), oneLine + (lines - 1) * lineStep);
        }
        // Every line is inside the field: the editor needs no scrolling.
        EXPECT_EQ(street->verticalScrollBar()->maximum(), 0);
        // The ZIP and city line stays right below the street.
        EXPECT_GE(paris->zipEditControl()->y(), street->geometry().bottom());
        EXPECT_EQ(paris->height() - rowOneLine, street->height() - oneLine);
    }

    // Typed: Return starts a new line, and leaving the field stores it.
    street->setText(QString());
    street->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return street->hasFocus(); }));
    QTest::keyClicks(street, "3 Quai Fleuri");
    QTest::keyClick(street, Qt::Key_Return);
    QTest::keyClicks(street, "Appt 4");
    EXPECT_EQ(street->height(), oneLine + lineStep);
    paris->cityEditControl()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !street->hasFocus(); }));
    EXPECT_EQ(stored(copy, kABAddressProperty).valueAtIndex(0).toMap().value(kABAddressStreetKey).toString(),
              QStringLiteral("3 Quai Fleuri\nAppt 4"));
    // Read again, the two-line street comes back in two lines.
    view->setEdited(false);
    view->setEdited(true);
    paris = qobject_cast<WABKRolloverARLabelRowView *>(rowOfIndex(addresses, 0));
    ASSERT_TRUE(paris);
    EXPECT_EQ(paris->streetEditControl()->text(), QStringLiteral("3 Quai Fleuri\nAppt 4"));
    EXPECT_EQ(paris->streetEditControl()->height(), oneLine + lineStep);
}

// An address row without a group to ask offers another address while any
// of its fields holds text, and none once all five are empty.
TEST(ContactAddressRow, WithoutAGroupTheAddFollowsWhetherAnyFieldHoldsText)
{
    QWidget window;
    auto *row = new WABKRolloverARLabelRowView(QRect(0, 0, 400, 20), &window);
    row->setOfferedLabels({kABWorkLabel});
    row->setEdited(true);
    window.show();
    row->streetEditControl()->clear();
    for (QLineEdit *field : {row->cityEditControl(), row->zipEditControl(), row->stateEditControl(),
                             row->countryEditControl()})
        field->clear();
    QTest::keyClicks(row->cityEditControl(), "L");
    EXPECT_FALSE(row->addButton()->isHidden());
    QTest::keyClick(row->cityEditControl(), Qt::Key_Backspace);
    EXPECT_TRUE(row->addButton()->isHidden());
}

TEST_F(ContactDetails, RelatedNamesListMatchingContactsOrNone)
{
    auto view = makeView(contact);
    auto *names = qobject_cast<WABKNamesSetRowView *>(view->setRow(kABRelatedNamesProperty));
    ASSERT_TRUE(names);
    const auto items = names->nameMenuItems(0);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().second, person(bob)->uniqueId());
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    copy->setValueForProperty(abtest::multi({{kABFriendLabel, QStringLiteral("Nobody Here")}}),
                              kABRelatedNamesProperty);
    names->bind(QStringLiteral("relatednames"), copy, kABRelatedNamesProperty);
    names->refreshView();
    EXPECT_EQ(names->nameMenuItems(0), (QList<QPair<QString, QString>>{{"No contact found", QString()}}));
}

// The name menu shows each matching contact's own picture, and a custom
// label of a related name is recorded with the label source, whose labels
// the menus still do not offer.
TEST_F(ContactDetails, RelatedNamesShowPicturesAndRecordCustomLabels)
{
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    ASSERT_TRUE(person(bob)->setImageData(png));

    struct Labels : WABKLabelDataSource {
        QStringList saved;
        QStringList labelsForProperty(const QString &) const override { return {"gym"}; }
        void addLabel(const QString &label, const QString &) override { saved << label; }
    } source;
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    auto view = makeView(copy);
    view->setLabelDataSource(&source);
    auto *names = qobject_cast<WABKNamesSetRowView *>(view->setRow(kABRelatedNamesProperty));
    ASSERT_TRUE(names);
    names->refreshView();
    EXPECT_FALSE(names->labelsArray().contains("gym"));

    names->buildMenu(names->entryRows().first(), QPoint());
    QMenu *menu = names->findChild<QMenu *>();
    ASSERT_TRUE(menu);
    menu->hide();
    ASSERT_EQ(menu->actions().size(), 1);
    const QImage shown = menu->actions().first()->icon().pixmap(24, 24).toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::red));

    view->setEdited(true);
    WTKDetailsPopUpButton *popUp = names->entryRows().first()->leftEditControl();
    WABKCustomLabelController::setResponder([] { return std::make_pair(QStringLiteral("godmother"), true); });
    popUp->menu()->actions().last()->trigger();
    WABKCustomLabelController::setResponder({});
    EXPECT_EQ(source.saved, (QStringList{"godmother"}));
    EXPECT_EQ(stored(copy, kABRelatedNamesProperty).labelAtIndex(0), "godmother");
}

// A new related name is an empty friend entry (the other groups' new
// entries are work ones): inserted before the entry whose add button asked,
// or appended from the section's add button once the group is empty.
TEST_F(ContactDetails, ANewRelatedNameIsAnEmptyFriendEntry)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    auto view = makeView(copy);
    view->setEdited(true);
    auto *names = qobject_cast<WABKNamesSetRowView *>(view->setRow(kABRelatedNamesProperty));
    ASSERT_TRUE(names);
    ASSERT_EQ(names->entryRows().size(), 1);

    names->createRowViewFromRowView(names->entryRows().first());
    ABMultiValue after = stored(copy, kABRelatedNamesProperty);
    ASSERT_EQ(after.count(), 2);
    EXPECT_EQ(after.labelAtIndex(0), kABFriendLabel);
    EXPECT_TRUE(after.valueAtIndex(0).toString().isEmpty());
    EXPECT_EQ(after.labelAtIndex(1), kABSpouseLabel);
    EXPECT_EQ(after.valueAtIndex(1).toString(), QStringLiteral("Bob marchand"));
    ASSERT_EQ(names->entryRows().size(), 2);
    EXPECT_TRUE(names->entryRows().at(1)->editText().isEmpty());
    EXPECT_TRUE(names->labelsArray().contains(kABFriendLabel));

    while (!names->entryRows().isEmpty())
        names->deleteRowViewFromRowView(names->entryRows().first());
    ASSERT_EQ(stored(copy, kABRelatedNamesProperty).count(), 0);
    names->createRowViewFromRowView(names->sectionRow());
    after = stored(copy, kABRelatedNamesProperty);
    ASSERT_EQ(after.count(), 1);
    EXPECT_EQ(after.labelAtIndex(0), kABFriendLabel);
    ASSERT_EQ(names->entryRows().size(), 1);
    // Clicked, an empty name matches nobody.
    EXPECT_EQ(names->nameMenuItems(0), (QList<QPair<QString, QString>>{{"No contact found", QString()}}));
}

TEST_F(ContactDetails, CompanyBoxChangesOnlyTheShowAsBits)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    copy->setValueForProperty(qint64(0x20), kABPersonFlags);
    auto view = makeView(copy);
    view->setEditedObject(copy);
    view->setEdited(true);
    auto *box = qobject_cast<QAbstractButton *>(view->view(QStringLiteral("isCompany")));
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isChecked());
    box->setChecked(true);
    EXPECT_EQ(copy->valueForProperty(kABPersonFlags).toLongLong(), 0x21);
    EXPECT_TRUE(view->identityRow()->isCompany());
    // The keyboard loop now starts at the company field.
    EXPECT_EQ(view->identityRow()->firstKeyView(), view->firstCompanyIdentityKeyView());
    box->setChecked(false);
    EXPECT_EQ(view->identityRow()->firstKeyView(), view->firstPersonIdentityKeyView());
    EXPECT_EQ(copy->valueForProperty(kABPersonFlags).toLongLong(), 0x20);
}

TEST_F(ContactDetails, LastUpdateSaysTodayAndTheKeyLoopPassesTheBirthdayBox)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    // Computed from the clock: a contact changed a moment ago.
    copy->setValueForProperty(QDateTime::currentDateTime(), kABModificationDateProperty);
    auto view = makeView(copy);
    auto *updated = qobject_cast<QLineEdit *>(view->view(kABModificationDateProperty));
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->text(), QStringLiteral("Today"));
    // Its row is labelled with the property's display name.
    auto *updatedRow = qobject_cast<WTKLabelRowView *>(view->rowForKey(kABModificationDateProperty));
    ASSERT_TRUE(updatedRow);
    EXPECT_EQ(updatedRow->label()->text(), QStringLiteral("Modification Date"));

    view->setEditedObject(copy);
    view->setEdited(true);
    auto *maiden = view->view(kABMaidenNameProperty);
    auto *birthday = qobject_cast<WTKRolloverLabelDateRowView *>(view->view(kABBirthdayProperty));
    ASSERT_TRUE(maiden && birthday && birthday->checkBoxButton());
    // Maiden name, then the birthday's box; after its last date field the
    // loop leaves the row for the groups.
    EXPECT_EQ(maiden->nextInFocusChain(), birthday->checkBoxButton());
    const QList<WTKARUnitTextField *> fields = birthday->dateFieldsInOrder();
    ASSERT_FALSE(fields.isEmpty());
    QWidget *afterBirthday = fields.constLast()->nextInFocusChain();
    EXPECT_NE(afterBirthday, birthday->checkBoxButton());
    EXPECT_FALSE(birthday->isAncestorOf(afterBirthday));
}

TEST_F(ContactDetails, UnboundFieldsNoLongerWriteToTheContact)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    copy->setValueForProperty(QStringLiteral("Bo"), kABNicknameProperty);
    copy->setValueForProperty(2, kWCKRatingProperty);
    auto view = makeView(copy);
    view->setEditedObject(copy);
    view->setEdited(true);
    auto *nickname = qobject_cast<QLineEdit *>(view->view(kABNicknameProperty));
    auto *stars = qobject_cast<QAbstractSlider *>(view->view(kWCKRatingProperty));
    auto *company = qobject_cast<QAbstractButton *>(view->view(QStringLiteral("isCompany")));
    ASSERT_TRUE(nickname);
    ASSERT_TRUE(stars);
    ASSERT_TRUE(company);
    const qint64 flags = copy->valueForProperty(kABPersonFlags).toLongLong();
    ASSERT_FALSE(company->isChecked());
    view->unbindAllWidgets();
    nickname->setText(QStringLiteral("Bob"));
    emit nickname->editingFinished();
    stars->setValue(4);
    company->setChecked(true);
    EXPECT_EQ(copy->valueForProperty(kABNicknameProperty).toString(), QStringLiteral("Bo"));
    EXPECT_EQ(copy->valueForProperty(kWCKRatingProperty).toInt(), 2);
    EXPECT_EQ(copy->valueForProperty(kABPersonFlags).toLongLong(), flags);
    // Bound again, they write again.
    view->bindContact(copy);
    EXPECT_FALSE(company->isChecked());
    nickname->setText(QStringLiteral("Bob"));
    emit nickname->editingFinished();
    company->setChecked(true);
    EXPECT_EQ(copy->valueForProperty(kABNicknameProperty).toString(), QStringLiteral("Bob"));
    EXPECT_TRUE(WABKDetails::isCompanyFlags(copy->valueForProperty(kABPersonFlags).toLongLong()));
}

TEST_F(ContactDetails, ACollapsedGroupKeepsItsCountOutOfEditMode)
{
    auto view = makeView(contact);
    auto *emails = view->setRow(kABEmailProperty);
    ASSERT_TRUE(emails && emails->sectionRow());
    const int count = int(emails->entryRows().size());
    ASSERT_GT(count, 0);
    const QString title = emails->currentTitle();
    const auto shown = [&] { return emails->sectionRow()->titleButton()->title(); };
    emails->collapseRowView();
    EXPECT_EQ(shown(), QStringLiteral("%1 (%2)").arg(title).arg(count));
    // Leaving or entering edit mode: the count stays while collapsed out of
    // edit mode, and goes while editing.
    view->setEdited(false);
    EXPECT_EQ(shown(), QStringLiteral("%1 (%2)").arg(title).arg(count));
    view->setEdited(true);
    EXPECT_EQ(shown(), title);
    emails->expandRowView();
    view->setEdited(false);
    EXPECT_EQ(shown(), title);
}

TEST(ContactViews, MessageTableShowsItsMessageOnlyAbove100Points)
{
    EXPECT_TRUE(WABKMessageTableView::messageRect(QSize(200, 100)).isEmpty());
    EXPECT_EQ(WABKMessageTableView::messageRect(QSize(200, 101)), QRect(5, 40, 190, 20));
}

namespace {
class Previewer : public QObject, public WABKActivitiesOutlineViewDelegate
{
    Q_OBJECT
public:
    int asked = 0;
    void spaceKeyPressedForOutlineView(QTreeView *) override { ++asked; }
};
} // namespace

TEST(ContactViews, QuickLookAsksTheDelegateFirst)
{
    WABKActivitiesOutlineView outline;
    outline.quicklook(); // no delegate: nothing
    {
        Previewer gone;
        outline.setOutlineDelegate(&gone);
    }
    outline.quicklook(); // a destroyed delegate: nothing
    Previewer previewer;
    outline.setOutlineDelegate(&previewer);
    outline.quicklook();
    EXPECT_EQ(previewer.asked, 1);
}


// The space bar previews only a selected row: a current row alone, as after
// the selection is cleared, asks nothing.
TEST(ContactViews, TheSpaceBarPreviewsASelectedActivityOnly)
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("minutes.txt")));
    WABKActivitiesOutlineView outline;
    outline.setModel(&model);
    Previewer previewer;
    outline.setOutlineDelegate(&previewer);
    outline.show();
    outline.setFocus();
    outline.selectionModel()->setCurrentIndex(model.index(0, 0), QItemSelectionModel::NoUpdate);
    QTest::keyClick(&outline, Qt::Key_Space);
    EXPECT_EQ(previewer.asked, 0) << "no row selected";
    outline.selectionModel()->select(model.index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(&outline, Qt::Key_Space);
    EXPECT_EQ(previewer.asked, 1);
}

namespace {
class TemplateController : public QObject
{
    Q_OBJECT
public:
    QStringList attributes;
    Q_INVOKABLE QStringList localAttributes() const { return attributes; }
};
} // namespace

TEST_F(ContactDetails, TemplateChangesApplyOutsideEditModeOnly)
{
    contact->setValueForProperty(QStringLiteral("Maria"), kABMiddleNameProperty);
    auto view = makeView(contact);
    WABKIdentityRowView *identity = view->identityRow();
    ASSERT_TRUE(identity);
    QLineEdit *middle = identity->field(WABKDetails::MiddleName);
    EXPECT_FALSE(middle->isHidden());
    TemplateController controller;
    controller.attributes = {"withEmail"};
    platform::NotificationCenter::defaultCenter().postNotification(
        "WABContactTemplateChangedNotification", &controller, QVariant::fromValue<QObject *>(&controller));
    EXPECT_TRUE(middle->isHidden());
    auto *phones = qobject_cast<WTKRowView *>(view->rowForKey(kABPhoneProperty));
    EXPECT_TRUE(phones->mustBeHidden());

    // While editing the new template is kept but nothing changes on screen.
    view->discardDisplayRowViewsUsingTemplate();
    view->setEdited(true);
    controller.attributes = {"withAll"};
    platform::NotificationCenter::defaultCenter().postNotification(
        "WABContactTemplateChangedNotification", &controller, QVariant::fromValue<QObject *>(&controller));
    EXPECT_FALSE(middle->isHidden());
    EXPECT_EQ(view->templateAttributes(), QStringList{"withAll"});
}

// A sender of the template change that gives no attribute list leaves no
// template: the filled fields show again.
TEST_F(ContactDetails, ATemplateChangeWithoutAListShowsEveryFilledIdentityField)
{
    contact->setValueForProperty(QStringLiteral("Maria"), kABMiddleNameProperty);
    WABKIdentityRowView row(QRect(0, 0, 420, 75));
    row.bind(QStringLiteral("isCompany"), contact);
    row.setEdited(false);
    QLineEdit *middle = row.field(WABKDetails::MiddleName);
    TemplateController controller;
    controller.attributes = {"withEmail"};
    platform::NotificationCenter::defaultCenter().postNotification(
        "WABContactTemplateChangedNotification", &controller, QVariant::fromValue<QObject *>(&controller));
    EXPECT_TRUE(middle->isHidden());
    QObject listless;
    platform::NotificationCenter::defaultCenter().postNotification(
        "WABContactTemplateChangedNotification", &listless, QVariant::fromValue<QObject *>(&listless));
    EXPECT_FALSE(row.templateAttributes().has_value());
    EXPECT_FALSE(middle->isHidden());
}

// The reflection under the well is the lower 19/56 of the photo, mirrored;
// without a photo there is none (the well shows its 32-point example alone).
TEST_F(ContactDetails, TheIdentityReflectionMirrorsTheLowerPartOfThePhoto)
{
    WABKIdentityRowView row(QRect(0, 0, 420, 75));
    row.bind(QStringLiteral("isCompany"), contact);
    ASSERT_TRUE(row.imageReflectView());
    EXPECT_EQ(row.imageReflectView()->geometry(), QRect(10, 57, 56, 19));
    EXPECT_TRUE(row.imageReflectView()->image().isNull());
    EXPECT_EQ(row.imageView()->exampleImage().size(), QSize(32, 32));

    // Red above, blue in the lowest quarter.
    QImage photo(56, 56, QImage::Format_RGB32);
    photo.fill(Qt::red);
    for (int y = 42; y < 56; ++y)
        for (int x = 0; x < 56; ++x)
            photo.setPixelColor(x, y, Qt::blue);
    row.setImage(photo);
    const QImage reflection = row.imageReflectView()->image();
    ASSERT_EQ(reflection.size(), QSize(56, 19));
    // Its top row mirrors the photo's bottom row; its bottom row lies above
    // the blue quarter.
    const QColor top = reflection.pixelColor(28, 0), bottom = reflection.pixelColor(28, 18);
    EXPECT_GT(top.blue(), top.red()) << top.name().toStdString();
    EXPECT_GT(bottom.red(), bottom.blue()) << bottom.name().toStdString();
    row.setImage(QImage());
    EXPECT_TRUE(row.imageReflectView()->image().isNull());
}

TEST_F(ContactDetails, AGroupThatGoesStopsListeningToItsContact)
{
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    {
        auto view = makeView(copy);
        EXPECT_EQ(view->setRow(kABEmailProperty)->entryRows().size(), 2);
    }
    copy->setValueForProperty(abtest::multi({{kABWorkLabel, QStringLiteral("late@x.example")}}), kABEmailProperty);
    QCoreApplication::processEvents();
    SUCCEED();
}

// In edit mode the label pop-up lies in the label column, against its right
// edge, whatever the label's length: a long one is shortened, never pushed
// out at the left.
TEST(ContactViews, LabelPopUpStaysInTheLabelColumn)
{
    const QString longLabel = QStringLiteral("weekend cottage by the lake");
    WABKRolloverLabelEditableRowView row(QRect(0, 0, 400, 22));
    row.setOfferedLabels({QStringLiteral("home"), longLabel});
    row.show();
    for (const QString &label : {QStringLiteral("home"), longLabel}) {
        SCOPED_TRACE(label.toStdString());
        row.setLabel(label);
        row.setEdited(true);
        const QRect popUp = row.leftEditControl()->geometry();
        EXPECT_GE(popUp.x(), 0);
        EXPECT_EQ(popUp.x() + popUp.width(), 90);
        ASSERT_TRUE(row.leftEditControl()->selectedItem());
        EXPECT_EQ(row.leftEditControl()->selectedItem()->data().toString(), label);
        row.setEdited(false);
    }
    // A label given while editing refits the pop-up: a longer one after a
    // short one shows whole, still against the column's right edge.
    row.setOfferedLabels({QStringLiteral("home"), QStringLiteral("garden"), longLabel});
    row.setLabel(QStringLiteral("home"));
    row.setEdited(true);
    row.setLabel(QStringLiteral("garden"));
    WTKDetailsPopUpButton *popUp = row.leftEditControl();
    EXPECT_GE(popUp->currentWidth(), QFontMetricsF(popUp->font()).horizontalAdvance(popUp->shownTitle()));
    EXPECT_EQ(popUp->x() + popUp->width(), 90);
}

// While typing, the add button shows on the first entry only, and only for
// a value that is not empty and that the group accepts; narrowing the row
// keeps the primary radio and the add and remove buttons at their distance
// from its right edge.
TEST(ContactViews, TheAddButtonShowsOnTheFirstAcceptedEntryAndTheButtonsKeepToTheRightEdge)
{
    struct Group : WABKEntryRowDelegate {
        bool accepts = true;
        bool checkUpdateValue(const QVariant &, WABKRolloverLabelEditableRowView *) override { return accepts; }
    } group;
    const struct
    {
        int tag;
        const char *typed;
        bool accepted;
        bool shown;
    } cases[] = {
        {0, "x", true, true}, {0, "x", false, false}, {1, "x", true, false}, {1, "x", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << c.tag << " accepted " << c.accepted);
        QWidget window;
        auto *row = new WABKRolloverLabelEditableRowView(QRect(0, 0, 400, 22), &window);
        row->setDelegate(&group);
        row->setTag(c.tag);
        row->setOfferedLabels({kABWorkLabel});
        group.accepts = c.accepted;
        row->setEdited(true);
        window.show();
        EXPECT_TRUE(row->addButton()->isHidden()) << "an empty first value offers no add";
        QTest::keyClicks(row->valueEditor(), c.typed);
        EXPECT_EQ(!row->addButton()->isHidden(), c.shown);
        // Emptied again: no add button whatever the group says.
        QTest::keyClick(row->valueEditor(), Qt::Key_Backspace);
        EXPECT_TRUE(row->addButton()->isHidden());
    }

    WABKRolloverLabelEditableRowView row(QRect(0, 0, 400, 22));
    row.setEdited(true);
    const auto fromRight = [&row] {
        return QList<int>{row.width() - row.radioButton()->x(), row.width() - row.addButton()->x(),
                          row.width() - row.removeButton()->x()};
    };
    const QList<int> wide = fromRight();
    row.setMaxWidth(300);
    EXPECT_EQ(row.width(), 300);
    EXPECT_EQ(fromRight(), wide);
    // The value leaves room for the buttons.
    EXPECT_LE(row.valueEditor()->geometry().right(), row.radioButton()->x());
}

TEST(ContactViews, CustomLabelPanelValidatesOnlyAText)
{
    WABKCustomLabelController::setResponder({});
    QWidget host;
    host.show();
    QString got;
    bool saved = false;
    WABKCustomLabelController *panel = WABKCustomLabelController::shared();
    panel->showPanelModalForWindow(&host, [&](const QString &label, bool save) {
        got = label;
        saved = save;
    });
    EXPECT_FALSE(panel->customLabelValidateButton()->isEnabled());
    QTest::keyClicks(panel->customLabelTextField(), "boat");
    EXPECT_TRUE(panel->customLabelValidateButton()->isEnabled());
    panel->customLabelSaveButton()->setChecked(true);
    panel->customLabelValidateButton()->click();
    EXPECT_EQ(got, "boat");
    EXPECT_TRUE(saved);
    EXPECT_FALSE(panel->customLabelPanel()->isVisible());
    // Opened again: an empty text, and the save box as it was left.
    panel->showPanelModalForWindow(&host, [&](const QString &label, bool save) {
        got = label;
        saved = save;
    });
    EXPECT_TRUE(panel->customLabelTextField()->text().isEmpty());
    EXPECT_FALSE(panel->customLabelValidateButton()->isEnabled());
    EXPECT_TRUE(panel->customLabelSaveButton()->isChecked());
    QTest::keyClicks(panel->customLabelTextField(), "dock");
    panel->customLabelSaveButton()->setChecked(false);
    panel->customLabelValidateButton()->click();
    EXPECT_EQ(got, "dock");
    EXPECT_FALSE(saved);
}

// The label sheet outlives a rebuild of the group that opened it: once the
// contact's e-mails changed elsewhere and the rows were made again, a label
// validated in the sheet names no entry and joins no menu.
TEST_F(ContactDetails, ALabelValidatedAfterItsRowWasRebuiltNamesNothing)
{
    WABKCustomLabelController::setResponder({});
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    auto view = makeView(copy);
    view->setEdited(true);
    WABKSetRowView *emails = view->setRow(kABEmailProperty);
    QPointer<WABKRolloverLabelEditableRowView> row = emails->entryRows().first();
    row->leftEditControl()->menu()->actions().last()->trigger();
    WABKCustomLabelController *panel = WABKCustomLabelController::shared();
    ASSERT_TRUE(panel->customLabelPanel() && panel->customLabelPanel()->isVisible());

    copy->setValueForProperty(abtest::multi({{kABHomeLabel, QStringLiteral("dora@new.example")}}), kABEmailProperty);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(row.isNull()) << "the group made its rows again";

    QTest::keyClicks(panel->customLabelTextField(), "boat");
    panel->customLabelValidateButton()->click();
    EXPECT_FALSE(panel->customLabelPanel()->isVisible());
    EXPECT_EQ(stored(copy, kABEmailProperty).labels(), QStringList{kABHomeLabel});
    EXPECT_FALSE(emails->labelsArray().contains(QStringLiteral("boat")));
}

// The one label sheet opens over the window that asks for it, whichever
// window it was first built for.
TEST(ContactViews, CustomLabelPanelOpensOverTheWindowThatAsks)
{
    WABKCustomLabelController::setResponder({});
    WABKCustomLabelController *panel = WABKCustomLabelController::shared();
    QWidget first, second;
    auto *field = new QLineEdit(&second);
    first.show();
    second.show();
    for (QWidget *asking : {static_cast<QWidget *>(&first), static_cast<QWidget *>(field)}) {
        panel->showPanelModalForWindow(asking, [](const QString &, bool) {});
        ASSERT_NE(panel->customLabelPanel(), nullptr);
        EXPECT_EQ(panel->customLabelPanel()->parentWidget(), asking->window());
        EXPECT_TRUE(panel->customLabelPanel()->isVisible());
        panel->customLabelPanel()->reject();
    }
}

TEST(ContactViews, EmptyMessageTableDrawsItsMessage)
{
    QStandardItemModel model(0, 1);
    const auto render = [&](int height) {
        WABKMessageTableView table;
        table.setModel(&model);
        table.setMessageString(QStringLiteral("No Enterprise Group"));
        table.resize(240, height);
        table.show();
        return table.viewport()->grab().toImage();
    };
    const auto greyText = [](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) < 180;
        return n;
    };
    EXPECT_GT(greyText(render(160)), 20);
    const QImage low = render(90);
    EXPECT_EQ(greyText(low), 0);
    // A low empty table still shades from near white at the top to light
    // grey at the bottom.
    EXPECT_NEAR(qGray(low.pixel(low.width() / 2, 0)), 249, 3);
    EXPECT_NEAR(qGray(low.pixel(low.width() / 2, low.height() - 1)), 232, 3);
    model.appendRow(new QStandardItem(QStringLiteral("one")));
    WABKMessageTableView table;
    table.setModel(&model);
    table.setMessageString(QStringLiteral("No Enterprise Group"));
    table.resize(240, 160);
    table.show();
    const QImage full = table.viewport()->grab().toImage();
    // No gradient and no message once there is a row.
    EXPECT_EQ(full.pixelColor(full.width() / 2, full.height() - 3), table.viewport()->palette().color(QPalette::Base));
}

#include "ContactDetailsViewTest.moc"

// A card of thousands of values shows a row for each, with no edit controls
// made until it is edited; the rows a new card replaces leave the inspector
// at once and are deleted back in the event loop.
TEST_F(ContactDetails, ACardOfThousandsOfValuesShowsEachAndItsRowsGoWithIt)
{
    constexpr int kMany = 3000;
    ABMutableMultiValue mails;
    for (int i = 0; i < kMany; ++i)
        mails.addValue(QStringLiteral("d%1@norvale.example").arg(i), i % 2 ? kABWorkLabel : kABHomeLabel);
    contact->setValueForProperty(mails.toVariant(), kABEmailProperty);
    auto view = makeView(contact);
    WABKSetRowView *emails = view->setRow(kABEmailProperty);
    ASSERT_TRUE(emails);
    const QStringList shown = shownValues(emails);
    ASSERT_EQ(shown.size(), kMany);
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), kMany);
    EXPECT_TRUE(emails->entryRows().first()->findChildren<WTKDetailsPopUpButton *>().isEmpty());

    const QPointer<WABKRolloverLabelEditableRowView> replaced = emails->entryRows().last();
    ABMutableMultiValue two;
    two.addValue(QStringLiteral("dora@home.example"), kABHomeLabel);
    two.addValue(QStringLiteral("dora@norvale.example"), kABWorkLabel);
    contact->setValueForProperty(two.toVariant(), kABEmailProperty);
    view->bindContact(contact);
    EXPECT_EQ(shownValues(emails).size(), 2);
    int rowsOfInspector = 0;
    for (QObject *child : emails->parentWidget()->children())
        rowsOfInspector += qobject_cast<WABKRolloverLabelEditableRowView *>(child) != nullptr;
    EXPECT_LT(rowsOfInspector, 50);
    EXPECT_FALSE(replaced.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(replaced.isNull());

    // Edited, each row makes its controls, showing what it was given.
    view->setEdited(true);
    WABKRolloverLabelEditableRowView *first = emails->entryRows().first();
    ASSERT_NE(first->findChild<WTKDetailsPopUpButton *>(), nullptr);
    EXPECT_TRUE(first->leftEditControl()->isVisible());
    EXPECT_TRUE(first->removeButton()->isVisible());
    EXPECT_EQ(first->valueEditor()->text(), shownValues(emails).first());
    EXPECT_FALSE(first->removeButton()->toolTip().isEmpty());
    ASSERT_TRUE(first->leftEditControl()->selectedItem());
    EXPECT_EQ(first->leftEditControl()->shownTitle(), first->leftEditControl()->selectedItem()->text());
}

// A card of thousands of values chosen while the pane is on screen: what the
// window holds on screen, at the top and scrolled to the last rows, is what
// the pane draws afresh (no row is left unpainted, none drawn where it was
// made).
TEST_F(ContactDetails, ACardOfThousandsChosenOnScreenIsPaintedWhereverItIsScrolled)
{
    auto view = makeView(contact);
    ABMutableMultiValue mails;
    for (int i = 0; i < 3000; ++i)
        mails.addValue(QStringLiteral("d%1@norvale.example").arg(i), i % 2 ? kABWorkLabel : kABHomeLabel);
    contact->setValueForProperty(mails.toVariant(), kABEmailProperty);
    view->bindContact(contact);
    QCoreApplication::processEvents();
    const auto onScreen = [&] {
        QCoreApplication::processEvents();
        return view->screen()->grabWindow(view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto drawn = [&] { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_EQ(onScreen(), drawn());
    QScrollBar *bar = view->scrollView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 20 * 2000);
    for (int at : {bar->maximum() / 2, bar->maximum()}) {
        bar->setValue(at);
        EXPECT_EQ(onScreen(), drawn()) << at;
    }
}

// Widening or narrowing a date or an address row in edit mode carries its
// radio, add and remove buttons with the right edge and leaves its own
// fields where they were; in read mode a narrower address row narrows its
// value so the address still ends inside the row.
TEST(ContactEntryRows, AWidthChangeMovesOnlyTheRightEndButtons)
{
    QWidget window;
    auto *date = new WABKRolloverLabelDateRowView(QRect(0, 0, 360, 20), &window);
    date->setDate(QDate(2001, 5, 17));
    auto *address = new WABKRolloverARLabelRowView(QRect(0, 0, 360, 20), &window);
    const struct {
        const char *name;
        WABKRolloverLabelEditableRowView *row;
        QList<QWidget *> fields;
    } cases[] = {
        {"date", date, {date->dayField(), date->monthField(), date->yearField()}},
        {"address", address,
         {address->streetEditControl(), address->cityEditControl(), address->zipEditControl(),
          address->stateEditControl(), address->countryEditControl()}},
    };
    window.show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WABKRolloverLabelEditableRowView &row = *c.row;
        row.setOfferedLabels({kABWorkLabel});
        row.setEdited(true);
        const auto fromRight = [&row] {
            return QList<int>{row.width() - row.radioButton()->x(), row.width() - row.addButton()->x(),
                              row.width() - row.removeButton()->x()};
        };
        const auto geometries = [&c] {
            QList<QRect> rects;
            for (QWidget *field : c.fields)
                rects << (field->isHidden() ? QRect() : field->geometry());
            return rects;
        };
        const QList<int> buttons = fromRight();
        const QList<int> tops{row.radioButton()->y(), row.addButton()->y(), row.removeButton()->y()};
        const QList<QRect> fields = geometries();
        for (const int width : {400, 340}) {
            SCOPED_TRACE(width);
            row.setMaxWidth(width);
            EXPECT_EQ(row.width(), width);
            EXPECT_EQ(fromRight(), buttons);
            EXPECT_EQ((QList<int>{row.radioButton()->y(), row.addButton()->y(), row.removeButton()->y()}), tops);
            EXPECT_EQ(geometries(), fields);
        }
        row.setEdited(false);
    }

    // Read mode: a long address keeps inside a narrowed row.
    address->setValueText(QStringLiteral("Résidence des Grands Platanes, bâtiment C, escalier 4\n75011 Paris\nFrance"));
    address->setMaxWidth(400);
    const int wide = address->valueControl()->width();
    address->setMaxWidth(250);
    EXPECT_LT(address->valueControl()->width(), wide);
    EXPECT_LE(address->valueControl()->geometry().right(), 250);
}

// The details view may hide an entry row in read mode when it is collapsed
// or shows no value; an expanded row with a value stays.
TEST(ContactEntryRows, ARowMayBeHiddenWhenCollapsedOrWithoutText)
{
    WABKRolloverLabelDateRowView date(QRect(0, 0, 300, 20));
    WABKRolloverARLabelRowView address(QRect(0, 0, 300, 20));
    const struct {
        bool expanded;
        const char *text;
        bool hideable;
    } cases[] = {{true, "17 May 2001", false}, {true, "", true}, {false, "17 May 2001", true}, {false, "", true}};
    for (WABKRolloverLabelEditableRowView *row : {static_cast<WABKRolloverLabelEditableRowView *>(&date),
                                                   static_cast<WABKRolloverLabelEditableRowView *>(&address)}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << row->metaObject()->className() << " expanded " << c.expanded
                                            << " text '" << c.text << "'");
            row->setExpanded(c.expanded);
            row->setValueText(QString::fromUtf8(c.text));
            EXPECT_EQ(row->canBeHidden(), c.hideable);
        }
    }
}

// The custom fields' name menus offer the two stock names, the names in
// use as the reordered list holds them, then the recorded ones, once each.
// A collapsed section counts its fields in its title. A contact without
// fields gets its first one from the header: named "pet", reading
// "no value", stored on the contact.
TEST_F(ContactDetails, CustomFieldNamesTheCollapsedCountAndTheFirstFieldFromTheHeader)
{
    struct Labels : WABKLabelDataSource {
        QStringList labelsForProperty(const QString &) const override { return {"shoe size", "b"}; }
        void addLabel(const QString &, const QString &) override {}
    } source;
    auto copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    auto view = makeView(copy);
    view->setLabelDataSource(&source);
    WABKSetRowView *custom = view->setRow(kWCKCustomFieldProperty);
    ASSERT_TRUE(custom);
    custom->refreshView();
    EXPECT_EQ(custom->labelsArray(), (QStringList{"pet", "zodiac sign", "b", "A", "c", "shoe size"}));
    EXPECT_EQ(itemTexts(custom->entryRows().first()->leftEditControl()),
              (QStringList{"pet", "zodiac sign", "b", "A", "c", "shoe size", "", "Custom..."}));

    WTKSectionEnhancedRowView *header = custom->sectionRow();
    ASSERT_TRUE(header);
    custom->collapseRowView();
    EXPECT_EQ(header->titleButton()->title(), "Custom Fields (3)");
    custom->setEdited(false);
    EXPECT_EQ(header->titleButton()->title(), "Custom Fields (3)");
    custom->expandRowView();
    EXPECT_EQ(header->titleButton()->title(), "Custom Fields");

    auto bare = WCKEditableCopyPerson::copyOfPerson(*contact);
    bare->setValueForProperty(QVariant(), kWCKCustomFieldProperty);
    auto empty = makeView(bare);
    WABKSetRowView *none = empty->setRow(kWCKCustomFieldProperty);
    ASSERT_TRUE(none && none->entryRows().isEmpty());
    EXPECT_TRUE(none->canBeHidden());
    EXPECT_TRUE(none->sectionRow()->isHidden());
    empty->setEdited(true);
    EXPECT_FALSE(none->sectionRow()->isHidden());
    EXPECT_FALSE(none->sectionRow()->isAddButtonHidden());
    none->createRowViewFromRowView(none->sectionRow());
    ASSERT_EQ(none->entryRows().size(), 1);
    WABKRolloverLabelEditableRowView *added = none->entryRows().first();
    EXPECT_EQ(added->label(), "pet");
    EXPECT_TRUE(none->sectionRow()->isAddButtonHidden());
    EXPECT_EQ(stored(bare, kWCKCustomFieldProperty).count(), 1);
    empty->setEdited(false);
    EXPECT_EQ(static_cast<WABKValueLabel *>(added->rightControl())->text(), "no value");
}
