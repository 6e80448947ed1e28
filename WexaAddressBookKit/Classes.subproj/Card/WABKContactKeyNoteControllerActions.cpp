// The commands of the contact card: calling, printing, merging, mailing,
// label marking, the birthday menu and menu validation. The card chooses the
// contact and builds the arguments; the work is done elsewhere.

#include "WABKContactKeyNoteController.h"
#include "WABKContactKeyNoteController_p.h"

#include "WABKCardActions.h"
#include "WABKContactDocumentProtocol.h"
#include "WABKContactEditionController.h"
#include "WABKContactPrintController.h"
#include "WABKExternalActions.h"
#include "WABKStrings.h"

#include "WCKGlobals.h"
#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WFKDateFormatter.h"
#include "WMEKDocument.h"
#include "WMEKDocumentController.h"
#include "WTKIconWindow.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>

using platform::ClassRegistry;

namespace {

QObject *shared(const char *name)
{
    return ClassRegistry::sharedInstance(QString::fromLatin1(name));
}

int valueCount(const WCKPersonPtr &contact, const QString &property)
{
    if (!contact)
        return 0;
    const auto values = platform::ABMultiValue::fromVariant(contact->valueForProperty(property));
    return values ? values->count() : 0;
}

QString primaryValue(const WCKPersonPtr &contact, const QString &property)
{
    const auto values = platform::ABMultiValue::fromVariant(contact->valueForProperty(property));
    if (!values || values->isEmpty())
        return {};
    const int index = values->indexForIdentifier(values->primaryIdentifier());
    return values->valueAtIndex(index < 0 ? 0 : index).toString();
}

// The document handed to the delegate when a label is marked outside edit
// mode: it holds the displayed contact under both keys.
class LabelDocument : public QObject
{
public:
    explicit LabelDocument(const WCKPersonPtr &contact)
    {
        setProperty("editedContact", QVariant::fromValue(contact));
        setProperty("displayedContact", QVariant::fromValue(contact));
    }
};

} // namespace

void WABKContactKeyNoteController::callActivated()
{
    const WCKPersonPtr contact = currentContact();
    QObject *phone = shared("WABPhoneController");
    if (!contact || !phone)
        return;
    const auto phones = platform::ABMultiValue::fromVariant(contact->valueForProperty(platform::kABPhoneProperty));
    const QString primary = phones ? phones->primaryIdentifier() : QString();
    // The phone host takes the contact in a variant (a person, a record or
    // a unique id), like every caller that reaches it by name.
    QMetaObject::invokeMethod(phone, "displayCallPanelWithPerson", Q_ARG(QVariant, QVariant::fromValue(contact)),
                              Q_ARG(QString, primary), Q_ARG(bool, false));
}

void WABKContactKeyNoteController::dial()
{
    const WCKPersonPtr contact = currentContact();
    if (QObject *phone = shared("WABPhoneController"); phone && contact)
        QMetaObject::invokeMethod(phone, "dial", Q_ARG(QVariant, QVariant::fromValue(contact)));
}

void WABKContactKeyNoteController::print()
{
    const WCKPersonPtr contact = currentContact();
    if (!contact)
        return;
    auto *controller = new WABKContactPrintController({contact}, printTemplateSource());
    controller->setParent(this);
    controller->selectCardMode();
    if (d->delegate)
        controller->setCategoryController(d->delegate->categoryControllerForDocument(this));
    d->printController = controller;
    controller->showWindowWithParentWindow(contactWindow());
}

void WABKContactKeyNoteController::mergeDocument()
{
    const WCKPersonPtr contact = currentContact();
    QObject *merge = shared("WABDocumentMergeController");
    if (!contact || !merge)
        return;
    QWidget *mainWindow = QApplication::activeWindow();
    if (!mainWindow)
        if (QObject *app = shared("WABController")) {
            // The shell answers its window through an invokable, not a property.
            QMainWindow *shellWindow = nullptr;
            QMetaObject::invokeMethod(app, "mainWindow", Qt::DirectConnection, Q_RETURN_ARG(QMainWindow *, shellWindow));
            mainWindow = shellWindow;
        }
    // The controller's invokable form takes the contacts as a variant list:
    // the contact itself, so that in edit mode the merge takes the edited
    // copy as it stands, not the stored contact.
    QMetaObject::invokeMethod(merge, "activateMergeForContacts", Q_ARG(QVariantList, {QVariant::fromValue(contact)}),
                              Q_ARG(QWidget *, mainWindow));
}

void WABKContactKeyNoteController::sendMailTo(const QString &templatePath)
{
    const WCKPersonPtr contact = currentContact();
    if (!contact)
        return;
    if (!templatePath.isEmpty()) {
        const WABKCardActions::TemplateRead read = WABKCardActions::readMailTemplate(templatePath);
        if (!read.error.isEmpty()) {
            platform::AlertRequest request;
            request.messageText = WABKLocalized(QStringLiteral("Problem with template file"));
            request.informativeText = read.error;
            platform::Alert::show(request, d->window);
            return;
        }
        // The document controller registers the window with the program's
        // mail templates; the window then shows the file's template.
        WCMKEmail email(read.dictionary);
        WABKExternalActions::TemplateMail mail;
        mail.person = contact;
        mail.email = &email;
        mail.templateDictionary = WABKCardActions::templateDictionaryForFile(templatePath, read.dictionary);
        WABKExternalActions::sendTemplateMail(mail);
        return;
    }
    const QString address = primaryValue(contact, platform::kABEmailProperty);
    const QStringList recipients = address.isEmpty() ? QStringList() : QStringList{address};
    const bool editor = WABKCardActions::mailOpensEditor(
        platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("MailActionIndex")));
    WABKExternalActions::sendMail(recipients, editor, contact);
}

void WABKContactKeyNoteController::sendMailTo(QObject *sender)
{
    const auto *item = qobject_cast<const QAction *>(sender);
    const QVariant represented = item ? item->data() : QVariant();
    if (represented.typeId() == QMetaType::QString) {
        sendMailTo(represented.toString());
        return;
    }
    QObject *chosen = represented.value<QObject *>();
    const WCKPersonPtr contact = currentContact();
    if (!chosen || !contact) {
        sendMailTo(QString());
        return;
    }
    WABKExternalActions::TemplateMail mail;
    mail.person = contact;
    mail.templateUniqueId = platform::valueForKey(QVariant::fromValue(chosen), QStringLiteral("uniqueId")).toString();
    WABKExternalActions::sendTemplateMail(mail);
}

void WABKContactKeyNoteController::markContactWithLabelActivated(const QVariant &category)
{
    const WCKPersonPtr contact = currentContact();
    if (!contact || !platform::valueForKey(category, QStringLiteral("uniqueId")).isValid())
        return;
    contact->setPrimaryCategory(category);
    // In edit mode the change waits for the save of the edit: the edition
    // panel, which writes the categories when the card saves, takes it too
    // and marks the window edited.
    if (d->editing) {
        if (d->edition)
            d->edition->chooseCategory(platform::valueForKey(category, QStringLiteral("uniqueId")).toString());
        return;
    }
    if (!d->delegate)
        return;
    LabelDocument document(d->displayed);
    d->delegate->willEditDocument(&document);
    d->delegate->saveDocument(&document);
}

void WABKContactKeyNoteController::markContactWithLabelActivated(QObject *sender)
{
    // A menu item carries its category; a pop-up button its selected item's.
    if (const auto *item = qobject_cast<const QAction *>(sender))
        markContactWithLabelActivated(item->data());
    else if (const auto *popUp = qobject_cast<const QComboBox *>(sender))
        markContactWithLabelActivated(popUp->currentData());
}

bool WABKContactKeyNoteController::validateMenuItem(QAction *item) const
{
    if (!item)
        return false;
    const WABKCardLogic::CardCommand command =
        WABKCardLogic::commandForSelector(platform::ResponderChain::selectorOfAction(item));
    if (command == WABKCardLogic::CardCommand::MarkWithLabel) {
        item->setCheckable(true);
        item->setChecked(isLabelTicked(item->data()));
    }
    return validateCommand(command);
}

bool WABKContactKeyNoteController::isLabelTicked(const QVariant &category) const
{
    const WCKPersonPtr contact = currentContact();
    const QVariant id = platform::valueForKey(category, QStringLiteral("uniqueId"));
    return contact && id.isValid() && contact->categoryIds().contains(id.toString());
}

void WABKContactKeyNoteController::menuNeedsUpdate(QMenu *labelMenu)
{
    const QList<QAction *> items = labelMenu ? labelMenu->actions() : QList<QAction *>{};
    if (items.isEmpty())
        return;
    bool anyTicked = false;
    for (QAction *item : items) {
        const QVariant category = item->data();
        const QVariant image = platform::valueForKey(category, QStringLiteral("image"));
        if (image.canConvert<QImage>())
            item->setIcon(QIcon(QPixmap::fromImage(image.value<QImage>())));
        item->setCheckable(true);
        item->setChecked(isLabelTicked(category));
        anyTicked = anyTicked || item->isChecked();
    }
    if (!anyTicked)
        items.first()->setChecked(true);
}

bool WABKContactKeyNoteController::validateCommand(WABKCardLogic::CardCommand command) const
{
    WABKCardLogic::CardState state;
    state.editing = d->editing;
    state.documentEdited = isDocumentEdited();
    state.readOnly = d->readOnly;
    // The delegate is asked only where its answer matters.
    state.delegateAllowsEdit = command == WABKCardLogic::CardCommand::Edit && !d->editing && !d->readOnly
                               && d->delegate
                               && d->delegate->shouldEditDocument(const_cast<WABKContactKeyNoteController *>(this));
    state.phoneCount = valueCount(currentContact(), platform::kABPhoneProperty);
    state.emailCount = valueCount(currentContact(), platform::kABEmailProperty);
    return WABKCardLogic::isCommandEnabled(command, state);
}

// Birthday.

QMenu *WABKContactKeyNoteController::birthdayMenu()
{
    if (!d->birthdayMenu) {
        d->birthdayMenu = new QMenu(d->window);
        // In the small type of the rows' other action menus.
        QFont small = d->birthdayMenu->font();
        small.setPixelSize(11);
        d->birthdayMenu->setFont(small);
        d->birthdayMenu->addAction(WABKLocalized(QStringLiteral("Remember as Repeating Event")), this,
                                   &WABKContactKeyNoteController::birthdayActivated);
        d->birthdayMenu->addAction(WABKLocalized(QStringLiteral("Large Type")), this,
                                   &WABKContactKeyNoteController::largeTypeDateActivated);
        d->birthdayMenu->addSeparator();
        d->birthdayMenu->addAction(WABKLocalized(QStringLiteral("Copy Date into Clipboard")), this,
                                   &WABKContactKeyNoteController::copyDateIntoPasteboardActivated);
    }
    return d->birthdayMenu;
}

void WABKContactKeyNoteController::birthdayActivated()
{
    if (QObject *events = shared("WABEventLocalModel"); events && d->displayed)
        QMetaObject::invokeMethod(events, "addBirthdayForContactPerson", Q_ARG(WCKPersonPtr, d->displayed));
}

void WABKContactKeyNoteController::largeTypeDateActivated()
{
    const QString text = WABKCardActions::birthdayText(d->displayed);
    if (QObject *contacts = shared("WABContactController"); contacts && !text.isEmpty())
        QMetaObject::invokeMethod(contacts, "displayText", Q_ARG(QString, text));
}

void WABKContactKeyNoteController::copyDateIntoPasteboardActivated()
{
    const QString text = WABKCardActions::birthdayText(d->displayed);
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void WABKContactKeyNoteController::launchActionActivated()
{
    const qint64 index =
        platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("DateActionIndex"));
    if (index < 0) {
        birthdayActivated();
        return;
    }
    // An index naming no item (the separator, or past the end) does nothing.
    const QList<QAction *> items = birthdayMenu()->actions();
    if (index < items.size() && !items.at(index)->isSeparator())
        items.at(index)->trigger();
}

void WABKContactKeyNoteController::templateButtonActivated(QAction *item)
{
    if (!item)
        return;
    item->setCheckable(true);
    item->setChecked(!item->isChecked());
    // The ticked items of the menu the item sits in, whoever owns the item.
    const QMenu *menu = qobject_cast<const QMenu *>(item->parent());
    for (QObject *holder : item->associatedObjects())
        if (!menu)
            menu = qobject_cast<const QMenu *>(holder);
    QStringList attributes;
    const QList<QAction *> siblings = menu ? menu->actions() : QList<QAction *>{item};
    for (QAction *sibling : siblings)
        if (sibling->isChecked())
            attributes << sibling->data().toString();
    if (QObject *templates = shared("WABContactTemplateController"); templates && d->displayed)
        QMetaObject::invokeMethod(templates, "setAttributesForContactId", Q_ARG(QStringList, attributes),
                                  Q_ARG(QString, d->displayed->uniqueId()));
}
