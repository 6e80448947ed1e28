#include "WABActionsController.h"

#include "WABPaneSupport.h"
#include "WABServices.h"

#include "WPKIconbarPrefItem.h"

#include "platform/foundation/UserDefaults.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using platform::defaults;

const char *const doubleClickKeys[4] = {"ContactDoubleActionIndex", "TaskDoubleActionIndex", "EventDoubleActionIndex",
                                        "CommunicationDoubleActionIndex"};
const char *const doubleClickTitles[4] = {"Contacts:", "Tasks:", "Events:", "Communications:"};
// Quick-edit and full-edit keys of the calendar pop-ups: creating, editing.
const char *const calendarKeys[2][2] = {
    {"3.6_EventQuickEditWhenCreatingEventEnabled", "3.6_EventFullEditWhenCreatingEventEnabled"},
    {"3.8_EventQuickEditWhenEditingEventEnabled", "3.8_EventFullEditWhenEditingEventEnabled"}};
const char *dialogKey = "3.5_DialogTaskTypeCompleted";

void fill(QComboBox *popUp, const QStringList &items)
{
    for (const QString &item : items) {
        if (item.isEmpty())
            popUp->insertSeparator(popUp->count());
        else
            popUp->addItem(item);
    }
}

int selectedTag(const QComboBox *popUp)
{
    return popUp->currentIndex() < 0 ? -1 : popUp->currentData().toInt();
}

} // namespace

const QList<WABActionsController::ItemPopUp> &WABActionsController::itemPopUps()
{
    static const QList<ItemPopUp> list{
        {"PhoneActionIndex", "Phone:", {"Dial", "Large Type", "", "Copy", "Send a Fax"}},
        {"MailActionIndex", "Email:", {"Send Email", "Compose in Pelmora", "Large Type", "Send Email with Mail", "Copy"}},
        {"AddressActionIndex", "Address:", {"Show Map", "Show Web Map", "Large Type", "Copy Mailing Label", "", "Copy"}},
        {"AIMActionIndex", "AIM:", {"Text Chat", "Audio Chat", "Video Chat", "Open Public Folder", "Large Type", "", "Copy"}},
        {"3_SkypeActionIndex", "Skype:", {"Text Chat", "Call", "Video Call", "Large Type", "", "Copy"}},
        {"ChatActionIndex", "Other Chat:", {"Start Chat", "Large Type", "", "Copy"}},
        {"URLActionIndex", "Web:", {"Open Web Page", "Large Type", "", "Copy"}},
        {"DateActionIndex", "Date:", {"Show in Calendar", "Large Type", "", "Copy"}},
    };
    return list;
}

QString WABActionsController::doubleActionForTag(int tag)
{
    switch (tag) {
    case 0:
        return QStringLiteral("edit");
    case 1:
        return QStringLiteral("openInSeparateWindow");
    case 2:
        return QStringLiteral("quickEdit");
    default:
        return {};
    }
}

struct WABActionsController::Private
{
    std::unique_ptr<WPKIconbarPrefItem> item;
    std::unique_ptr<QWidget> view;
    QComboBox *doubleClick[4] = {};
    QComboBox *calendar[2] = {};
    QList<QComboBox *> items;
    QCheckBox *dialog = nullptr;
};

WABActionsController *WABActionsController::sharedInstance()
{
    static WABActionsController *instance = new WABActionsController;
    return instance;
}

WABActionsController::WABActionsController(QObject *parent)
    : WPKPreferenceClient(parent)
    , d(new Private)
{
}

WABActionsController::~WABActionsController() = default;

void WABActionsController::setupPreferences()
{
    if (d->view)
        return;
    d->view = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(d->view.get());
    auto *tabs = new QTabWidget;
    layout->addWidget(tabs);

    auto *lists = new QWidget;
    auto *listForm = new QFormLayout(lists);
    for (int kind = 0; kind < 4; ++kind) {
        d->doubleClick[kind] = new QComboBox;
        d->doubleClick[kind]->addItem(QStringLiteral("Edit"), 0);
        d->doubleClick[kind]->addItem(QStringLiteral("Open in a Separate Window"), 1);
        d->doubleClick[kind]->addItem(QStringLiteral("Quick Edit"), 2);
        listForm->addRow(QString::fromLatin1(doubleClickTitles[kind]), d->doubleClick[kind]);
    }
    const char *calendarTitles[2] = {"Creating an event:", "Double-clicking an event:"};
    for (int i = 0; i < 2; ++i) {
        d->calendar[i] = new QComboBox;
        d->calendar[i]->addItems({QStringLiteral("Select It"), QStringLiteral("Quick Edit"), QStringLiteral("Full Edit")});
        listForm->addRow(QString::fromLatin1(calendarTitles[i]), d->calendar[i]);
    }
    d->dialog = new QCheckBox(QStringLiteral("Offer to record the communication when a task is completed"));
    listForm->addRow(QString(), d->dialog);
    tabs->addTab(lists, QStringLiteral("Double Click"));

    auto *details = new QWidget;
    auto *detailForm = new QFormLayout(details);
    for (const ItemPopUp &popUp : itemPopUps()) {
        auto *combo = new QComboBox;
        fill(combo, popUp.items);
        const QString key = QString::fromLatin1(popUp.key);
        // Stored at once: the contact details follow the choice immediately.
        connect(combo, &QComboBox::activated, this, [key](int index) { defaults().setInteger(index, key); });
        d->items.append(combo);
        detailForm->addRow(QString::fromLatin1(popUp.title), combo);
    }
    tabs->addTab(details, QStringLiteral("Contact Details"));

    // The localized "Actions" is the item's identifier and its title.
    d->item.reset(WABPaneSupport::makeIconItem(nv4("Actions"), nv4("General"), nv4("Actions"),
                                               WABPaneSupport::paneImage(QStringLiteral("A"), QColor(60, 150, 90))));
    loadPreferences();
}

void WABActionsController::pushContactsDoubleAction(int tag, bool alsoSharing)
{
    const QString action = doubleActionForTag(tag);
    if (action.isEmpty())
        return;
    WABServices::send(QStringLiteral("WABAddressBookController"), "setDoubleAction", Q_ARG(QString, action));
    if (alsoSharing)
        WABServices::send(QStringLiteral("WABRDVController"), "setDoubleAction", Q_ARG(QString, QStringLiteral("edit")));
}

void WABActionsController::loadPreferences()
{
    if (!d->view)
        return;
    for (int kind = 0; kind < 4; ++kind) {
        const int index = d->doubleClick[kind]->findData(int(defaults().integerForKey(QString::fromLatin1(doubleClickKeys[kind]))));
        if (index >= 0)
            d->doubleClick[kind]->setCurrentIndex(index);
    }
    pushContactsDoubleAction(selectedTag(d->doubleClick[0]), false);
    for (int i = 0; i < d->items.size(); ++i)
        d->items.at(i)->setCurrentIndex(int(defaults().integerForKey(QString::fromLatin1(itemPopUps().at(i).key))));
    for (int i = 0; i < 2; ++i) {
        const bool quick = defaults().boolForKey(QString::fromLatin1(calendarKeys[i][0]));
        const bool full = defaults().boolForKey(QString::fromLatin1(calendarKeys[i][1]));
        d->calendar[i]->setCurrentIndex(quick ? 1 : full ? 2 : 0);
    }
    d->dialog->setChecked(defaults().boolForKey(QString::fromLatin1(dialogKey)));
}

void WABActionsController::savePreferences()
{
    if (!d->view)
        return;
    const int contactTag = selectedTag(d->doubleClick[0]);
    for (int kind = 0; kind < 4; ++kind)
        defaults().setInteger(selectedTag(d->doubleClick[kind]), QString::fromLatin1(doubleClickKeys[kind]));
    pushContactsDoubleAction(contactTag, true);
    for (int i = 0; i < 2; ++i) {
        defaults().setBool(d->calendar[i]->currentIndex() == 1, QString::fromLatin1(calendarKeys[i][0]));
        defaults().setBool(d->calendar[i]->currentIndex() == 2, QString::fromLatin1(calendarKeys[i][1]));
    }
    defaults().setBool(d->dialog->isChecked(), QString::fromLatin1(dialogKey));
}

void WABActionsController::defaultsActivated(QObject *)
{
    setupPreferences();
    for (QComboBox *popUp : d->doubleClick)
        popUp->setCurrentIndex(0);
    for (QComboBox *popUp : d->calendar)
        popUp->setCurrentIndex(0);
    d->dialog->setChecked(true);
    // The contact-detail choices take effect as they are picked, so their
    // defaults do too; the others wait for the window's save, as a choice
    // made by hand does.
    for (int i = 0; i < d->items.size(); ++i) {
        d->items.at(i)->setCurrentIndex(0);
        defaults().setInteger(0, QString::fromLatin1(itemPopUps().at(i).key));
    }
}

WPKIconbarPrefItem *WABActionsController::iconbarPrefItem() { return d->item.get(); }
QWidget *WABActionsController::preferencesClientView() { return d->view.get(); }
QAbstractButton *WABActionsController::dialogPanelCheckButton() const { return d->dialog; }
QComboBox *WABActionsController::doubleClickPopUp(int kind) const { return d->doubleClick[kind]; }
QComboBox *WABActionsController::calendarPopUp(bool editing) const { return d->calendar[editing ? 1 : 0]; }
QComboBox *WABActionsController::itemPopUp(int index) const { return d->items.value(index); }
