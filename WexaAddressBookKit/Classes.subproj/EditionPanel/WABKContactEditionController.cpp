#include "WABKContactEditionController.h"
#include "WABKContactEditionController_p.h"

#include "WABKContactDocumentProtocol.h"
#include "WABKContactMultiAddress.h"
#include "WABKContactMultiEmail.h"
#include "WABKContactMultiPhone.h"
#include "WABKEditionView.h"
#include "WABKProjectStepSelector.h"
#include "WABKStrings.h"
#include "WCKGlobals.h"
#include "WCKPerson.h"
#include "WTKCalendarComboBox.h"
#include "WTKCompleteTextField.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKIdentityImageView.h"
#include "WTKStarSlider.h"
#include "WTKTRNavigationBar.h"
#include "WTKTableView.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/WindowEdited.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>

using namespace platform;



namespace {

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;
constexpr QRect kHeaderMain(16, 10, 608, 22);
constexpr QRect kHeaderSecond(16, 34, 608, 18);
constexpr QRect kHeaderMailAndPhone(16, 54, 608, 18);
constexpr QRect kTabStrip(10, 86, 620, 24);
constexpr QRect kPages(10, 122, 620, 350);
constexpr QSize kListEditorSize(kPages.width(), 343);

// Where a slot's view goes on its page: the chat box above the lines at
// heights 139 and 124 of the fourth page, the web pages box below them; the
// other slots take the whole page.
QRect slotRect(WABKEditionSlot slot)
{
    switch (slot) {
    case WABKEditionSlot::Chat:
        return {0, 0, kPages.width(), 214};
    case WABKEditionSlot::URLs:
        return {0, 238, kPages.width(), kPages.height() - 238};
    default:
        return {0, 0, kPages.width(), kPages.height()};
    }
}

const QString kPhoneChanged = QStringLiteral("WABKContactPhoneHasChangedNotification");
const QString kEmailChanged = QStringLiteral("WABKContactEmailHasChangedNotification");

} // namespace

WABKContactEditionController::WABKContactEditionController(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{
    d->titleArray = Private::buildPrefixList();
    d->buildView();
    d->buildHeader();
    d->buildTabs();
    d->buildListEditors();
    d->observeNotifications();
    d->buildPages();
}

WABKContactEditionController::~WABKContactEditionController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    if (d->categoryPanel)
        delete d->categoryPanel.data();
    // The pages and editors go before the view that holds theirs.
    for (auto &page : d->pages)
        page.reset();
    d->emails.reset();
    d->phones.reset();
    d->addresses.reset();
    delete d->view.data();
}

void WABKContactEditionController::Private::buildView()
{
    view = new WABKEditionView;
    view->setFixedSize(kViewWidth, kViewHeight);
    tabView = new QStackedWidget(view);
    tabView->setGeometry(kPages);
    for (int page = 0; page < WABKEditionTabCount; ++page) {
        auto *widget = new QWidget;
        widget->setObjectName(QStringLiteral("EditionPage%1").arg(page));
        tabView->addWidget(widget);
    }
    buildIdentityPage(tabView->widget(0));
}

void WABKContactEditionController::Private::buildHeader()
{
    const auto label = [this](const QRect &rect, int pixelSize, bool bold) {
        auto *text = new QLabel(view);
        text->setGeometry(rect);
        QFont font = text->font();
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        text->setFont(font);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return text;
    };
    mainText = label(kHeaderMain, 16, true);
    secondText = label(kHeaderSecond, 12, false);
    mailAndPhoneText = label(kHeaderMailAndPhone, 11, false);
    QPalette palette = mailAndPhoneText->palette();
    palette.setColor(QPalette::WindowText, QColor(90, 90, 90));
    mailAndPhoneText->setPalette(palette);
}

void WABKContactEditionController::Private::buildTabs()
{
    navigationBar = new WTKTRNavigationBar(view);
    navigationBar->setGeometry(kTabStrip);
    navigationBar->setMode(6);
    navigationBar->setImagePosition(WTKImagePosition::ImageLeft);
    for (int button = 0; button < WABKEditionTabCount; ++button) {
        const QString key = QString::fromLatin1(wabkEditionTabs()[size_t(button)].titleKey);
        navigationBar->addButtonWithTitle(WABKLocalized(key), QImage(), q,
                                          [this, button](QObject *) { q->displayTab(button); });
    }
    navigationBar->highlightButtonAtIndex(0);
    tabView->setCurrentIndex(0);
}

void WABKContactEditionController::Private::buildListEditors()
{
    emails = std::make_unique<WABKContactMultiEmail>();
    phones = std::make_unique<WABKContactMultiPhone>();
    addresses = std::make_unique<WABKContactMultiAddress>();
    const std::array<std::pair<WABKLabelledListEditor *, int>, 3> editors{
        {{emails.get(), 1}, {phones.get(), 2}, {addresses.get(), 3}}};
    for (const auto &[editor, page] : editors) {
        editor->setFilterLabel(QString());
        editor->setNavigationBar(navigationBar);
        QWidget *editorView = editor->view();
        editorView->setParent(tabView->widget(page));
        editorView->setGeometry(QRect(QPoint(0, 0), kListEditorSize));
        QObject::connect(editor, &WABKLabelledListEditor::valuesChanged, q, [this] { markEdited(); });
        // A label chosen is an edit at once, though the row may still pulse
        // before its values are posted.
        QObject::connect(editor, &WABKLabelledListEditor::edited, q, [this] { markEdited(); });
    }
    for (WABKLabelledListEditor *editor : {static_cast<WABKLabelledListEditor *>(emails.get()),
                                           static_cast<WABKLabelledListEditor *>(phones.get())})
        editor->tableView()->verticalHeader()->setDefaultSectionSize(17);
}

void WABKContactEditionController::Private::buildPages()
{
    for (int index = 0; index < WABKEditionSlotCount; ++index) {
        const auto slot = WABKEditionSlot(index);
        auto page = WABKEditionPageRegistry::createPage(slot);
        if (!page)
            continue;
        page->setNavigationBar(navigationBar);
        QObject::connect(page.get(), &WABKEditionPage::edited, q, [this] { markEdited(); });
        if (QWidget *pageView = page->contactItemView()) {
            pageView->setParent(tabView->widget(wabkEditionPageIndexOfSlot(slot)));
            pageView->setGeometry(slotRect(slot));
            pageView->show();
        }
        pages[size_t(index)] = std::move(page);
    }
}

void WABKContactEditionController::Private::observeNotifications()
{
    auto &center = NotificationCenter::defaultCenter();
    for (const QString &name : {kPhoneChanged, kEmailChanged}) {
        center.addObserver(q, name, nullptr, [this, name](const platform::Notification &n) {
            const bool own = n.userInfo.value(QStringLiteral("refUID")).toString() == refUID;
            headerChanged(name, own, n.userInfo.value(QStringLiteral("Value")));
        });
    }
}

void WABKContactEditionController::Private::headerChanged(const QString &name, bool fromOwnUID,
                                                          const QVariant &values)
{
    if (fromOwnUID) {
        QString primary;
        if (const auto shared = values.value<WABKSharedMultiValue>())
            primary = shared->primaryValue().toString();
        else if (const auto multi = platform::ABMultiValue::fromVariant(values))
            primary = multi->primaryValue().toString();
        (name == kPhoneChanged ? mainPhone : mainEmail) = primary;
    }
    rebuildMailAndPhoneLine();
}

void WABKContactEditionController::Private::rebuildMailAndPhoneLine()
{
    mailAndPhoneText->setText(wabkMailAndPhoneLine(mainEmail, mainPhone));
}

void WABKContactEditionController::Private::markEdited()
{
    if (loading)
        return;
    edited = true;
    if (view && view->window() != view)
        platform::markEditedWhereShown(view);
    Q_EMIT q->documentEdited();
}

void WABKContactEditionController::Private::loadProjectSelector(const WCKPerson &contact)
{
    projectSelector.reset();
    if (allows(&WABKContactDocumentProtocol::shouldAllowProjects))
        projectSelector = delegate->createProjectSelectorForContact(contact);
    // Without projects (or a host that has none to offer) the pop-up is not shown.
    projectPopUp->setVisible(projectSelector != nullptr);
    if (!projectSelector)
        return;
    projectSelector->setPopUpButton(projectPopUp);
    QObject::connect(projectSelector.get(), &WABKProjectStepSelector::stepsChanged, q, [this] { markEdited(); });
}

bool WABKContactEditionController::Private::allows(bool (WABKContactDocumentProtocol::*question)()) const
{
    return delegate && (delegate->*question)();
}

WABKEditionView *WABKContactEditionController::editionView() const
{
    return d->view;
}

WTKTRNavigationBar *WABKContactEditionController::titleNavigBar() const
{
    return d->navigationBar;
}

QStackedWidget *WABKContactEditionController::editionTabView() const
{
    return d->tabView;
}

WABKEditionPage *WABKContactEditionController::relationController() const
{
    return pageForSlot(WABKEditionSlot::People);
}

WABKEditionPage *WABKContactEditionController::pageForSlot(WABKEditionSlot slot) const
{
    return d->pages[size_t(slot)].get();
}

WABKContactMultiEmail *WABKContactEditionController::emailEditor() const
{
    return d->emails.get();
}

WABKContactMultiPhone *WABKContactEditionController::phoneEditor() const
{
    return d->phones.get();
}

WABKContactMultiAddress *WABKContactEditionController::addressEditor() const
{
    return d->addresses.get();
}

void WABKContactEditionController::setDocumentDelegate(WABKContactDocumentProtocol *delegate)
{
    d->delegate = delegate;
}

WABKContactDocumentProtocol *WABKContactEditionController::documentDelegate() const
{
    return d->delegate;
}

void WABKContactEditionController::setLabelDataSource(WABKLabelDataSource *source)
{
    d->labelSource = source;
    d->emails->setLabelDataSource(source);
    d->phones->setLabelDataSource(source);
    d->addresses->setLabelDataSource(source);
    for (auto &page : d->pages) {
        if (page)
            page->setLabelDataSource(source);
    }
}

void WABKContactEditionController::loadFromContact(const WCKPerson &contact)
{
    d->loading = true;
    d->loadIdentity(contact);
    if (d->allows(&WABKContactDocumentProtocol::shouldAllowCategories)) {
        d->loadCategoryList();
        d->rebuildCategoryPopUp();
        NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("WABLabelChangedNotification"), nullptr,
                                                        [this](const platform::Notification &) {
                                                            categoriesDidChange();
                                                        });
    }
    d->loadProjectSelector(contact);

    d->refUID = contact.uniqueId();
    const auto primaryOf = [&contact](const QString &property) {
        const auto values = platform::ABMultiValue::fromVariant(contact.valueForProperty(property));
        return values ? values->primaryValue().toString() : QString();
    };
    d->mainEmail = primaryOf(kABEmailProperty);
    d->mainPhone = primaryOf(kABPhoneProperty);
    d->rebuildMailAndPhoneLine();

    d->emails->loadFromContact(contact);
    d->phones->loadFromContact(contact);
    d->addresses->loadFromContact(contact);
    for (auto &page : d->pages) {
        if (!page)
            continue;
        page->setDocumentDelegate(d->delegate);
        page->loadFromContact(contact);
    }

    d->rating->setBordered(true);
    d->loadedRating = contact.valueForProperty(kWCKRatingProperty);
    d->rating->setValue(d->loadedRating.toInt());
    d->rating->setReallyEnabled(d->allows(&WABKContactDocumentProtocol::shouldAllowRating));

    if (d->allows(&WABKContactDocumentProtocol::shouldAllowCategories))
        d->loadCategories(contact);
    else
        d->categoryPopUp->setEnabled(false);
    d->loading = false;
    d->edited = false;
}

void WABKContactEditionController::saveToContact(WCKPerson &contact)
{
    d->saveIdentity(contact);
    // A contact without a rating keeps none unless the user gave one.
    if (d->loadedRating.isValid() || d->rating->value() != 0)
        contact.setRating(int(d->rating->value()));
    if (d->allows(&WABKContactDocumentProtocol::shouldAllowProjects) && d->projectSelector)
        d->projectSelector->saveStepsToContact(contact);
    d->saveCategories(contact);
    d->emails->saveToContact(contact);
    d->phones->saveToContact(contact);
    d->addresses->saveToContact(contact);
    for (auto &page : d->pages) {
        if (page)
            page->saveToContact(contact);
    }
}

bool WABKContactEditionController::isDocumentEdited() const
{
    return d->edited;
}

void WABKContactEditionController::displayTab(int button)
{
    const int page = wabkEditionPageOfButton(button);
    if (page < 0)
        return;
    d->view->setDrawMode(page);
    d->tabView->setCurrentIndex(page);
    if (d->navigationBar->highligthedButtonIndex() != button)
        d->navigationBar->highlightButtonAtIndex(button);
}

QLabel *WABKContactEditionController::mainTextField() const
{
    return d->mainText;
}

QLabel *WABKContactEditionController::secondTextField() const
{
    return d->secondText;
}

QLabel *WABKContactEditionController::mailAndPhoneTextField() const
{
    return d->mailAndPhoneText;
}
