#include "WABContactDetailsViewController.h"
#include "WABContactDetailsViewController_p.h"

#include "WABContactBrowserLogic.h"
#include "WABContactKeynote.h"
#include "WABContactWindowController.h"
#include "WABGroupView.h"
#include "WABMessageView.h"
#include "WABKDetailsView.h"
#include "WABKContactKeyNoteController.h"
#include "WABKIdentityRowView.h"
#include "WABKStrings.h"
#include "WABMetalOnOffButton.h"
#include "WABPictureChoice.h"
#include "WABPluginStrings.h"
#include "WCKGlobals.h"
#include "WFKDateFormatter.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WTKARTextField.h"
#include "WTKBorderView.h"
#include "WTKDateRowBinding.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKDetailsView.h"
#include "WTKIdentityImageView.h"
#include "WTKRolloverLabelButton.h"
#include "WTKRolloverRows.h"
#include "WTKScrollView.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

const char *const kPageProperty = "pageIdentifier";

} // namespace

void WABContactBirthdayBinding::setContact(const WCKPersonPtr &contact)
{
    m_contact = contact;
    Q_EMIT birthdayChanged();
}

QVariant WABContactBirthdayBinding::birthday() const
{
    if (!m_contact)
        return {};
    const QVariant value = m_contact->valueForProperty(platform::kABBirthdayProperty);
    if (value.typeId() == QMetaType::QDate && value.toDate().isValid())
        return QDateTime(value.toDate(), QTime(0, 0), QTimeZone::utc());
    const QDateTime moment = value.toDateTime();
    return moment.isValid() ? QVariant(moment) : QVariant();
}

void WABContactBirthdayBinding::setBirthday(const QVariant &value)
{
    if (!m_contact)
        return;
    const QDateTime moment = value.isNull() ? QDateTime() : value.toDateTime();
    if (moment.isValid())
        m_contact->setValueForProperty(moment.toUTC().date(), platform::kABBirthdayProperty);
    else
        m_contact->removeValueForProperty(platform::kABBirthdayProperty);
    Q_EMIT birthdayChanged();
}

WABContactDetailsViewController::WABContactDetailsViewController(QObject *parent)
    : QObject(parent)
{
    build();
}

WABContactDetailsViewController::~WABContactDetailsViewController()
{
    // A host that took the pane into its own views owns it from then on.
    if (m_contactBorderView && !m_contactBorderView->parent())
        delete m_contactBorderView.data();
}

void WABContactDetailsViewController::build()
{
    m_contactBorderView = new QWidget;
    m_contactBorderView->resize(279, 128);
    auto *layout = new QVBoxLayout(m_contactBorderView.data());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_contactTabView = setupDetailsView();
    m_box = new WABGroupView(WABPluginString("Details"), m_contactTabView, m_contactBorderView.data());
    layout->addWidget(m_box, 1);
    QWidget *bottom = setupBottomView();
    bottom->setParent(m_contactBorderView.data());
    layout->addWidget(bottom);
    m_editButton->setEnabled(false);
}

QStackedWidget *WABContactDetailsViewController::setupDetailsView()
{
    auto *tabs = new QStackedWidget;
    tabs->resize(280, 84);

    m_noneView = new WABMessageView(WCKLocalizedString(QStringLiteral("No Contact Selected")), tabs);
    m_noneView->setProperty(kPageProperty, QStringLiteral("none"));
    tabs->addWidget(m_noneView);

    m_contactDetailsView = new WABKDetailsView(QSize(280, 84), tabs);
    m_contactDetailsView->setProperty(kPageProperty, QStringLiteral("details"));
    m_contactDetailsView->loadDetailsView();
    m_contactDetailsView->setDelegate(this);
    m_contactDetailsView->setEdited(false);
    // An empty maiden name shows the property's name in this pane, as the
    // other name rows do, not the card's "no name".
    if (auto *maiden = qobject_cast<WTKARTextField *>(m_contactDetailsView->view(platform::kABMaidenNameProperty)))
        maiden->setExampleString(WCKLocalizedPropertyOrLabel(platform::kABMaidenNameProperty));
    m_imageViewState = true;
    m_pictureHasChanged = false;
    if (WABKIdentityRowView *identity = m_contactDetailsView->identityRow()) {
        WTKIdentityImageView *well = identity->imageView();
        well->setTarget(this);
        well->setDelegate(this);
        well->setDoubleAction("addPhotoActivated");
        well->setTargetForAddButton(this);
        well->setActionForAddButton("addPhotoActivated");
        well->setTargetForRemoveButton(this);
        well->setActionForRemoveButton("removePhotoActivated");
    }
    // Both controls of the birthday row open the birthday menu; so does a
    // right click on the date.
    if (auto *birthday = qobject_cast<WTKRolloverLabelDateRowView *>(m_contactDetailsView->view(platform::kABBirthdayProperty))) {
        for (QAbstractButton *control : {static_cast<QAbstractButton *>(birthday->labelButton()),
                                         static_cast<QAbstractButton *>(birthday->valueButton())}) {
            if (control)
                connect(control, &QAbstractButton::clicked, this, [this, control] { popUpBirthdayMenu(control); });
        }
        if (WTKRolloverValueButton *value = birthday->valueButton()) {
            value->setTarget(this);
            value->setRightAction("buildBirthdayMenuActivated:");
            value->setButtonCursor(Qt::PointingHandCursor);
        }
    }
    m_birthdayBinding = new WABContactBirthdayBinding(this);
    // The category row's menu marks every category of the contact each time
    // it opens, whatever the subclass filled it with.
    if (auto *categories = qobject_cast<WTKDetailsPopUpButton *>(m_contactDetailsView->view(kWCKLabelProperty))) {
        QMenu *menu = categories->menu();
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuNeedsUpdate(menu); });
    }
    tabs->addWidget(m_contactDetailsView);

    m_multiView = new WABMessageView(WCKLocalizedString(QStringLiteral("Multiple Contacts Selected")), tabs);
    m_multiView->setProperty(kPageProperty, QStringLiteral("multi"));
    tabs->addWidget(m_multiView);
    tabs->setCurrentWidget(m_noneView);
    return tabs;
}

QWidget *WABContactDetailsViewController::setupBottomView()
{
    auto *bottom = new QWidget;
    bottom->setFixedHeight(25);
    m_editButton = WABMetalOnOffButton::quickEditMetalButton().release();
    m_editButton->setParent(bottom);
    m_editButton->move(4, 2);
    m_editButton->setToolTip(WABPluginString("Quick Edit Contact"));
    m_editButton->setEnabled(false);
    connect(m_editButton, &QAbstractButton::clicked, this, [this] { quickEdit(); });
    return bottom;
}

QString WABContactDetailsViewController::currentPageIdentifier() const
{
    QWidget *page = m_contactTabView->currentWidget();
    return page ? page->property(kPageProperty).toString() : QString();
}

// ----- showing contacts

void WABContactDetailsViewController::displayOwners(const QList<WCKPersonPtr> &owners)
{
    using WABContactBrowser::Page;
    const Page page = WABContactBrowser::pageForSelectionCount(owners.size());
    if (page != Page::Details) {
        m_contactTabView->setCurrentWidget(page == Page::None ? static_cast<QWidget *>(m_noneView) : m_multiView);
        setOwner(nullptr);
        unbindDetailsView();
        m_contactDetailsView->contactDetailsView()->lockTracking();
        m_editButton->setEnabled(false);
        return;
    }
    m_contactTabView->setCurrentWidget(m_contactDetailsView);
    unbindDetailsView();
    setOwner(owners.first());
    bindDetailsViewToObject(owners.first());
    m_contactDetailsView->displayRowViewsUsingTemplate();
    m_contactDetailsView->contactDetailsView()->unlockTracking();
    m_editButton->setEnabled(true);
}

void WABContactDetailsViewController::displayOwnerIfNecessary(const WCKPersonPtr &contact)
{
    if (contact && contact == m_owner)
        displayOwners({contact});
}

void WABContactDetailsViewController::setOwner(const WCKPersonPtr &owner)
{
    m_owner = owner;
    m_contactDetailsView->setObject(owner);
}

void WABContactDetailsViewController::setEditedOwner(const WCKPersonPtr &edited)
{
    m_editedOwner = edited;
    m_contactDetailsView->setEditedObject(edited);
}

QString WABContactDetailsViewController::windowTitle() const
{
    return m_owner ? m_owner->displayName() : QString();
}

void WABContactDetailsViewController::bindDetailsViewToObject(const WCKPersonPtr &contact)
{
    m_contactDetailsView->lockDetailsView();
    m_contactDetailsView->bindContact(contact);
    // The birthday's check box and day, month and year fields, in the GMT
    // calendar: what is typed while editing reaches the bound contact.
    if (auto *birthday = qobject_cast<WTKRolloverLabelDateRowView *>(m_contactDetailsView->view(platform::kABBirthdayProperty))) {
        m_birthdayBinding->setContact(contact);
        if (contact)
            WTKBindDateRow(birthday, m_birthdayBinding, QStringLiteral("birthday"), QTimeZone::utc(), true);
        else
            WTKUnbindDateRow(birthday);
    }
    if (WABKIdentityRowView *identity = m_contactDetailsView->identityRow()) {
        QImage picture;
        if (contact)
            picture.loadFromData(contact->rawImageData());
        identity->setImage(picture);
    }
    m_contactDetailsView->unlockDetailsView();
    m_contactDetailsView->setEdited(false);
    if (QScrollBar *bar = m_contactDetailsView->scrollView()->verticalScrollBar())
        bar->setValue(bar->minimum());
}

void WABContactDetailsViewController::unbindDetailsView()
{
    m_contactDetailsView->unbindAllWidgets();
    WTKUnbindDateRow(qobject_cast<WTKRolloverLabelDateRowView *>(m_contactDetailsView->view(platform::kABBirthdayProperty)));
    m_birthdayBinding->setContact(nullptr);
}

void WABContactDetailsViewController::setCategoryIdResolver(
    std::function<QSet<QString>(const QSet<QString> &)> resolver)
{
    m_resolveCategories = std::move(resolver);
}

void WABContactDetailsViewController::menuNeedsUpdate(QMenu *menu)
{
    const WCKPersonPtr contact = isQuickEditing() && m_editedOwner ? m_editedOwner : m_owner;
    QSet<QString> ids = contact ? contact->categoryIds() : QSet<QString>();
    if (m_resolveCategories)
        ids = m_resolveCategories(ids);
    const QList<QAction *> actions = menu->actions();
    QStringList itemIds;
    for (QAction *action : actions)
        itemIds.append(action->data().toString());
    const QList<bool> states = WABContactBrowser::categoryMenuStates(itemIds, ids);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        actions[i]->setCheckable(true);
        actions[i]->setChecked(states[i]);
    }
}

// ----- editing

bool WABContactDetailsViewController::isQuickEditing() const
{
    return m_contactDetailsView->isEdited();
}

void WABContactDetailsViewController::quickEdit()
{
    m_contactDetailsView->quickEdit();
    m_editButton->setState(isQuickEditing());
}

void WABContactDetailsViewController::finishEditing()
{
    if (isQuickEditing())
        quickEdit();
}

void WABContactDetailsViewController::abortEditing()
{
    if (!isQuickEditing())
        return;
    unbindDetailsView();
    setEditedOwner(nullptr);
    m_contactDetailsView->setEdited(false);
    showEditingLook(false);
}

void WABContactDetailsViewController::showEditingLook(bool editing)
{
    m_box->setTitle(WABPluginString(editing ? "Quick Edit" : "Details"));
    m_box->setEdited(editing);
    if (!editing)
        m_box->setBorderMode(WTKBorderTitleBarMode);
    m_editButton->setState(editing);
}

void WABContactDetailsViewController::focusIdentityFieldForEditing(const WCKPersonPtr &contact)
{
    WTKDetailsView *inner = m_contactDetailsView->contactDetailsView();
    if (!contact || inner->focusWidgetToEdit())
        return;
    const bool company = (contact->valueForProperty(platform::kABPersonFlags).toLongLong() & 7) == 1;
    inner->mustHaveFocusWidget(company ? m_contactDetailsView->firstCompanyIdentityKeyView()
                                       : m_contactDetailsView->firstPersonIdentityKeyView());
}

void WABContactDetailsViewController::showEditedCopy(const WCKPersonPtr &copy)
{
    unbindDetailsView();
    m_contactDetailsView->discardDisplayRowViewsUsingTemplate();
    setEditedOwner(copy);
    bindDetailsViewToObject(copy);
}

void WABContactDetailsViewController::showTemplateRows()
{
    m_contactDetailsView->displayRowViewsUsingTemplate();
}

void WABContactDetailsViewController::setCardEditButtonEnabled(const WABContactWindowController *windows,
                                                               const WCKPersonPtr &contact, bool enabled)
{
    WABContactKeynote *keynote = windows && contact ? windows->windowControllerForContact(contact) : nullptr;
    if (keynote && keynote->card())
        keynote->card()->editButtonSetEnabled(enabled);
}

void WABContactDetailsViewController::addRepeatingBirthdayItem(QMenu *menu)
{
    QAction *remember = menu->addAction(WABKLocalized(QStringLiteral("Remember as Repeating Event")));
    connect(remember, &QAction::triggered, this, [this] { birthdayActivated(); });
}

void WABContactDetailsViewController::birthdayActivated()
{
    QObject *events = platform::ClassRegistry::sharedInstance(QStringLiteral("WABEventLocalModel"));
    if (events && owner())
        QMetaObject::invokeMethod(events, "addBirthdayForContactPerson", Qt::DirectConnection,
                                  Q_ARG(WCKPersonPtr, owner()));
}

// ----- picture

void WABContactDetailsViewController::setImageViewState(bool state)
{
    m_imageViewState = state;
    setAddButtonEnabled(state);
}

void WABContactDetailsViewController::setAddButtonEnabled(bool on)
{
    m_addEnabled = on;
    if (WABKIdentityRowView *identity = m_contactDetailsView->identityRow())
        identity->imageView()->setAddButtonEnabled(on);
}

void WABContactDetailsViewController::setRemoveButtonEnabled(bool on)
{
    m_removeEnabled = on;
    if (WABKIdentityRowView *identity = m_contactDetailsView->identityRow())
        identity->imageView()->setRemoveButtonEnabled(on);
}

void WABContactDetailsViewController::addPhotoActivated()
{
    if (!isQuickEditing())
        return;
    markPictureChanged();
    if (!m_imageViewState)
        return;
    QImage current;
    if (m_editedOwner)
        current.loadFromData(m_editedOwner->rawImageData());
    QImage chosen;
    bool accepted = false;
    if (m_pictureTaker) {
        accepted = m_pictureTaker(current, &chosen);
    } else {
        QWidget *window = m_contactBorderView ? m_contactBorderView->window() : nullptr;
        const QImage picked = WABChoosePictureFile(window);
        if (!picked.isNull()) {
            const WTKPictureTaker::Result result = WTKPictureTaker::run(picked, window);
            accepted = result.returnCode == 1;
            chosen = result.image;
        }
    }
    pictureTakerDidEnd(accepted ? 1 : 0, chosen);
}

void WABContactDetailsViewController::storeImageData(const QByteArray &data)
{
    if (m_editedOwner)
        m_editedOwner->setRawImageData(data);
    if (WABKIdentityRowView *identity = m_contactDetailsView->identityRow()) {
        QImage picture;
        picture.loadFromData(data);
        identity->setImage(picture);
    }
}

void WABContactDetailsViewController::pictureTakerDidEnd(int returnCode, const QImage &image)
{
    if (returnCode == 1 && !image.isNull()) {
        markPictureChanged();
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "TIFF");
        storeImageData(data);
        setRemoveButtonEnabled(true);
        setAddButtonEnabled(true);
        m_imageViewState = true;
        pictureDidChange();
        return;
    }
    m_imageViewState = true;
}

void WABContactDetailsViewController::removePhotoActivated()
{
    markPictureChanged();
    storeImageData({});
    setRemoveButtonEnabled(false);
}

void WABContactDetailsViewController::setCroppedImage(const QImage &image)
{
    QByteArray data;
    if (!image.isNull()) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 90);
    }
    storeImageData(data);
    markPictureChanged();
    setRemoveButtonEnabled(true);
    setAddButtonEnabled(true);
    m_imageViewState = true;
    pictureDidChange();
}

// ----- birthday menu

void WABContactDetailsViewController::setupBirthdayMenuItem(QMenu *menu)
{
    QAction *remember = menu->addAction(WABKLocalized(QStringLiteral("Remember as Recurring Event")));
    connect(remember, &QAction::triggered, this, [this] { birthdayActivated(); });
}

QMenu *WABContactDetailsViewController::birthdayMenu()
{
    if (m_birthdayMenu)
        return m_birthdayMenu.get();
    m_birthdayMenu = std::make_unique<QMenu>();
    QFont font = m_birthdayMenu->font();
    font.setPointSize(11);
    m_birthdayMenu->setFont(font);
    setupBirthdayMenuItem(m_birthdayMenu.get());
    QAction *large = m_birthdayMenu->addAction(WABKLocalized(QStringLiteral("Large Type")));
    connect(large, &QAction::triggered, this, [this] { largeTypeDateActivated(); });
    m_birthdayMenu->addSeparator();
    QAction *copy = m_birthdayMenu->addAction(WABKLocalized(QStringLiteral("Copy Date into Clipboard")));
    connect(copy, &QAction::triggered, this, [this] { copyDateIntoPasteboardActivated(); });
    return m_birthdayMenu.get();
}

void WABContactDetailsViewController::popUpBirthdayMenu(QWidget *sender)
{
    QMenu *menu = birthdayMenu();
    menu->popup(sender ? sender->mapToGlobal(QPoint(0, sender->height())) : QCursor::pos());
}

void WABContactDetailsViewController::buildBirthdayMenuActivated(QObject *sender)
{
    popUpBirthdayMenu(qobject_cast<QWidget *>(sender));
}

void WABContactDetailsViewController::displayLargeText(const QString &text)
{
    if (QObject *module = platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactController")))
        QMetaObject::invokeMethod(module, "displayText", Qt::DirectConnection, Q_ARG(QString, text));
}

void WABContactDetailsViewController::launchActionActivated()
{
    const qint64 index = platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("DateActionIndex"));
    if (index < 0) {
        birthdayActivated();
        return;
    }
    const QList<QAction *> items = birthdayMenu()->actions();
    if (index < items.size() && !items[index]->isSeparator())
        items[index]->trigger();
}

QString WABContactDetailsViewController::birthdayText() const
{
    const WCKPersonPtr contact = isQuickEditing() && m_editedOwner ? m_editedOwner : m_owner;
    if (!contact)
        return {};
    const QVariant value = contact->valueForProperty(platform::kABBirthdayProperty);
    QDate date = value.toDate();
    if (!date.isValid())
        date = value.toDateTime().toUTC().date();
    // The day of the GMT calendar the birthday fields use, written as a long
    // date without time (noon keeps it on that day in any zone).
    return date.isValid() ? WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(QDateTime(date, QTime(12, 0)))
                          : QString();
}

void WABContactDetailsViewController::copyDateIntoPasteboardActivated()
{
    const QString text = birthdayText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void WABContactDetailsViewController::largeTypeDateActivated()
{
    const QString text = birthdayText();
    if (!text.isEmpty())
        displayLargeText(text);
}
