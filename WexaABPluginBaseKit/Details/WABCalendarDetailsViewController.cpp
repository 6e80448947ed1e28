#include "WABCalendarDetailsViewController.h"

#include "platform/ui/PaletteColors.h"

#include "WABCalendarTransformerBridge.h"
#include "WABDetailsRules.h"
#include "WABGroupView.h"
#include "WABListAppearance.h"
#include "WABMapSearch.h"
#include "WABMessageView.h"
#include "WABMetalOnOffButton.h"
#include "WABPopUpSelection.h"
#include "WABTypeMenu.h"
#include "WABTypeMenuController.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarElement.h"
#include "WBRKCalendarLabels.h"
#include "WBRKChoiceList.h"
#include "WCLKCardRules.h"
#include "WCLKDetailsView.h"
#include "WCLKDocumentProtocol.h"
#include "WCLKElementSetRowView.h"
#include "WCLKImageTypeValueTransformer.h"
#include "WCLKRecurrenceOrInvitationImage.h"
#include "WTKARTextField.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKDetailsView.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"
#include "WTKRowView.h"
#include "WTKScrollView.h"

#include "WFKDateFormatter.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/Binder.h"
#include "platform/ui/ValueTransformer.h"

#include <QAction>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QLineEdit>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

enum Page { NonePage = 0, DetailsPage = 1, MultiPage = 2 };

QString L(const char *key)
{
    return platform::localizedString(key, QStringLiteral("PluginStrings"));
}

QVariant objectVariant(QObject *object)
{
    return QVariant::fromValue<QObject *>(object);
}

WBRKCalendarElement *sourceOf(WBRKCalendarElement *element)
{
    if (element && element->isRecurrence())
        if (WBRKCalendarElement *source = element->sourceCalendarElement())
            return source;
    return element;
}

bool isSubscribed(WBRKCalendarElement *element)
{
    return element && element->valueForKey(QStringLiteral("subscribeInfo")).value<QObject *>();
}

// Shows a stored status as the item of the status pop-up: a record without
// a status shows "None", a code the list does not hold shows no item. The
// item chosen is written back as it is.
class ShownStatusTransformer : public platform::ValueTransformer
{
public:
    explicit ShownStatusTransformer(bool event)
        : m_codes(WCLKCardRules::statusCodes(event))
    {
    }
    QVariant transformedValue(const QVariant &value) const override
    {
        const std::optional<int> shown = WCLKCardRules::shownStatus(m_codes, value);
        return shown ? QVariant(*shown) : QVariant();
    }
    bool allowsReverseTransformation() const override { return true; }

private:
    QList<int> m_codes;
};

} // namespace

QString WABCalendarDetailsViewController::shownStatusTransformerName(bool event)
{
    static const bool registered = [] {
        platform::ValueTransformer::setValueTransformerForName(std::make_shared<ShownStatusTransformer>(false),
                                                               QStringLiteral("WABShownTaskStatus"));
        platform::ValueTransformer::setValueTransformerForName(std::make_shared<ShownStatusTransformer>(true),
                                                               QStringLiteral("WABShownEventStatus"));
        return true;
    }();
    Q_UNUSED(registered);
    return event ? QStringLiteral("WABShownEventStatus") : QStringLiteral("WABShownTaskStatus");
}

WABCalendarDetailsViewController::WABCalendarDetailsViewController(const Texts &texts, QObject *parent)
    : QObject(parent)
    , m_texts(texts)
{
    WABRegisterCalendarTransformers();
}

WABCalendarDetailsViewController::~WABCalendarDetailsViewController()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_elementConnections))
        disconnect(connection);
    delete m_pane;
}

void WABCalendarDetailsViewController::build()
{
    const int width = m_texts.width;
    m_pane = new QWidget;
    m_pane->resize(width, 128);
    auto *paneLayout = new QVBoxLayout(m_pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->setSpacing(0);

    // The titled box around the pages: a group view, whose title bar turns
    // to the edited look during a quick edit.
    m_tabView = new QStackedWidget;
    m_tabView->addWidget(new WABMessageView(L(m_texts.noneSelected)));
    // The details page holds the inspector once it is made.
    m_inspectorHolder = new QWidget;
    auto *holderLayout = new QVBoxLayout(m_inspectorHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_tabView->addWidget(m_inspectorHolder);
    m_tabView->addWidget(new WABMessageView(L(m_texts.multipleSelected)));
    m_groupBox = new WABGroupView(L("Details"), m_tabView);
    m_groupBox->resize(width, 103);
    setQuickEditTitle(false);

    // The bottom bar and its quick-edit button.
    auto *bar = new QWidget;
    bar->setFixedHeight(26);
    m_editButton = WABMetalOnOffButton::quickEditMetalButton().release();
    m_editButton->setParent(bar);
    m_editButton->move(4, 2);
    m_editButton->setToolTip(L(m_texts.quickEdit));
    m_editButton->setEnabled(false);
    connect(m_editButton, &QAbstractButton::clicked, this, &WABCalendarDetailsViewController::quickEdit);

    paneLayout->addWidget(m_groupBox, 1);
    // The bar keeps its margins to the pane's sides as the pane widens.
    auto *barLayout = new QHBoxLayout;
    barLayout->setContentsMargins(bottomBarLeft, 0, width - bottomBarLeft - bottomBarWidth, 0);
    barLayout->addWidget(bar);
    paneLayout->addLayout(barLayout);

    showPage(NonePage);
}

WCLKDetailsView *WABCalendarDetailsViewController::detailsView() const
{
    if (!m_inspector)
        const_cast<WABCalendarDetailsViewController *>(this)->makeInspector();
    return m_inspector;
}

void WABCalendarDetailsViewController::makeInspector()
{
    m_inspector = createInspector(QSize(m_texts.width, 84));
    m_inspectorHolder->layout()->addWidget(m_inspector);
    // On screen with its page, whether or not that page is the current one.
    m_inspector->show();
    m_inspector->setDelegate(this);
    m_inspector->setEdited(false);
    m_inspector->detailsView()->setDelayedScrolling(true);
    if (auto *location = qobject_cast<WTKSubTitleAndMarkerRowView *>(m_inspector->rowForKey(kWBRKLocationProperty));
        location && location->markerButton()) {
        QWidget *marker = location->markerButton();
        connect(location->markerButton(), &QAbstractButton::clicked, this, [this, marker] { searchMapActivated(marker); });
    }
    // The date stamp reads as a local date and time, "no date" without one.
    if (auto *stamp = qobject_cast<WTKARTextField *>(m_inspector->viewForKey(kWBRKDTStampProperty))) {
        const QString noDate = L("no date");
        stamp->setFormatter([noDate](const QVariant &value) {
            if (value.typeId() != QMetaType::QDateTime)
                return value.isValid() ? value.toString() : noDate;
            const QDateTime date = value.toDateTime();
            return date.isValid() ? WFKDateFormatter::shortTimeAndMediumDateFormatter()->stringFromDate(date) : noDate;
        });
        stamp->setNullPlaceholder(noDate);
    }
    // The calendar of a subscribed element reads "no value" when it has no
    // name: as text, so the row counts as filled and stays on screen
    // instead of dropping out with the empty rows.
    if (auto *calendar = qobject_cast<WTKARTextField *>(m_inspector->viewForKey(QStringLiteral("SourceSubscribe")))) {
        const QString noValue = L("no value");
        calendar->setFormatter([noValue](const QVariant &value) {
            const QString name = value.toString();
            return name.isEmpty() ? noValue : name;
        });
        calendar->setNullPlaceholder(noValue);
    }
    if (auto *source = qobject_cast<WTKLabelAndMarkerRowView *>(m_inspector->rowForKey(QStringLiteral("RecurrenceSource"))))
        connect(source->markerButton(), &QAbstractButton::clicked, this, [this] { openSourceActivated(); });
    if (auto *type = qobject_cast<WTKDetailsPopUpButton *>(m_inspector->viewForKey(QStringLiteral("TypeEdited"))))
        m_typeMenu = new WABTypeMenuController(type, this);
    if (WTKDetailsPopUpButton *category = categoryPopUp()) {
        connect(category, &WTKDetailsPopUpButton::itemChosen, this, &WABCalendarDetailsViewController::categoryChosen);
        connect(category->menu(), &QMenu::aboutToShow, this, &WABCalendarDetailsViewController::categoryMenuNeedsUpdate);
    }
    // The status choices, "None" first, as the cards list them; the owner of
    // the pane may replace them.
    if (WTKDetailsPopUpButton *status = statusPopUp()) {
        status->menu()->clear();
        for (int code : WCLKCardRules::statusCodes(m_texts.event))
            status->menu()->addAction(WBRKLocalizedPropertyOrLabel(code))->setData(code);
        connect(status, &WTKDetailsPopUpButton::itemChosen, this, &WABCalendarDetailsViewController::statusItemChosen);
    }
    if (m_detailsBackground)
        WABApplyDetailsBackground(m_inspector->detailsView(), m_inspector->scrollView(), *m_detailsBackground);
    if (m_invitations)
        m_inspector->refreshBanners();
    inspectorMade();
}

void WABCalendarDetailsViewController::setDetailsBackground(const QColor &color)
{
    m_detailsBackground = color;
    if (m_inspector)
        WABApplyDetailsBackground(m_inspector->detailsView(), m_inspector->scrollView(), color);
}

WTKDetailsPopUpButton *WABCalendarDetailsViewController::categoryPopUp() const
{
    return qobject_cast<WTKDetailsPopUpButton *>(detailsView()->viewForKey(kWBRKCategoryProperty));
}

WTKDetailsPopUpButton *WABCalendarDetailsViewController::statusPopUp() const
{
    return qobject_cast<WTKDetailsPopUpButton *>(detailsView()->viewForKey(kWBRKStatusProperty));
}

QString WABCalendarDetailsViewController::currentPage() const
{
    switch (m_tabView->currentIndex()) {
    case DetailsPage: return QStringLiteral("details");
    case MultiPage: return QStringLiteral("multi");
    default: return QStringLiteral("none");
    }
}

QString WABCalendarDetailsViewController::currentMessage() const
{
    auto *message = qobject_cast<WABMessageView *>(m_tabView->currentWidget());
    return message ? message->messageString() : QString();
}

QString WABCalendarDetailsViewController::groupTitle() const
{
    return m_groupBox->title();
}

void WABCalendarDetailsViewController::showPage(int page)
{
    m_tabView->setCurrentIndex(page);
}

void WABCalendarDetailsViewController::setOwner(WBRKCalendarElement *owner)
{
    m_owner = owner;
    // Nothing shown yet: no inspector is made to show nothing.
    if (owner || m_inspector)
        detailsView()->setObject(objectVariant(owner));
}

void WABCalendarDetailsViewController::setEditedOwner(QObject *edited)
{
    m_editedOwner = edited;
    if (edited || m_inspector)
        detailsView()->setEditedObject(objectVariant(edited));
    if (m_typeMenu)
        m_typeMenu->setEditedElement(qobject_cast<WBRKCalendarElement *>(edited));
}

bool WABCalendarDetailsViewController::showMessageWithoutInspector(qsizetype count)
{
    // Nothing was ever shown, so nothing is bound to unbind: the page of the
    // message is all there is to show.
    if (m_inspector)
        return false;
    m_owner = nullptr;
    m_editButton->setEnabled(false);
    showPage(count > 1 ? MultiPage : NonePage);
    return true;
}

void WABCalendarDetailsViewController::selectionChanged(const QList<QObject *> &selected)
{
    if (isQuickEditing())
        return;
    auto *element = selected.size() == 1 ? qobject_cast<WBRKCalendarElement *>(selected.first()) : nullptr;
    if (!element && showMessageWithoutInspector(selected.size()))
        return;
    WTKDetailsView *inner = detailsView()->detailsView();
    inner->lockTracking();
    if (selected.size() == 1 && selected.first() == m_owner) {
        inner->unlockTracking();
        return;
    }
    setOwner(nullptr);
    unbindDetailsView();
    inner->setEdited(false);
    inner->setLastFieldString(QString());
    m_editButton->setEnabled(false);
    if (!element) {
        showPage(selected.size() > 1 ? MultiPage : NonePage);
        return;
    }
    showPage(DetailsPage);
    setOwner(element);
    bindDetailsViewToObject(element);
    applyKind(element);
    inner->unlockTracking();
}

void WABCalendarDetailsViewController::displayOwners(const QList<QObject *> &owners)
{
    auto *element = owners.size() == 1 ? qobject_cast<WBRKCalendarElement *>(owners.first()) : nullptr;
    if (!element && showMessageWithoutInspector(owners.size()))
        return;
    WTKDetailsView *inner = detailsView()->detailsView();
    if (!element) {
        showPage(owners.size() > 1 ? MultiPage : NonePage);
        setOwner(nullptr);
        unbindDetailsView();
        inner->lockTracking();
        m_editButton->setEnabled(false);
        return;
    }
    showPage(DetailsPage);
    unbindDetailsView();
    setOwner(element);
    bindDetailsViewToObject(element);
    inner->unlockTracking();
    m_editButton->setEnabled(true);
}

void WABCalendarDetailsViewController::displayOwnerIfNecessary(QObject *owner)
{
    if (owner && owner == m_owner)
        displayOwners({owner});
}

void WABCalendarDetailsViewController::applyKind(WBRKCalendarElement *object)
{
    const WABDetailsKind kind
        = WABDetailsKindOf(object->isRecurrence(), object->isInvitation(), isSubscribed(object), m_texts.event);
    const WABDetailsRowStates states = WABDetailsRowStatesFor(kind);
    m_editButton->setEnabled(states.quickEditEnabled);
    if (QWidget *organizer = detailsView()->rowForKey(kWBRKOrganizerProperty)) {
        auto *row = static_cast<WTKRowView *>(organizer);
        row->setMustBeHidden(states.organizerHidden);
        row->setCanBeEdited(false);
    }
    if (auto *attendees = qobject_cast<WCLKAttendeesSetRowView *>(detailsView()->viewForKey(kWBRKAttendeesProperty)))
        attendees->setReadOnly(states.attendeesReadOnly);
    if (WTKDetailsPopUpButton *status = statusPopUp()) {
        status->setReallyEnabled(states.statusEnabled);
        static_cast<WTKRowView *>(detailsView()->rowForKey(kWBRKStatusProperty))->setAlwaysEdited(states.statusAlwaysEdited);
    }
    if (WTKDetailsPopUpButton *category = categoryPopUp()) {
        auto *row = static_cast<WTKRowView *>(detailsView()->rowForKey(kWBRKCategoryProperty));
        if (states.categoryEnabled)
            category->setReallyEnabled(*states.categoryEnabled);
        row->setAlwaysEdited(states.categoryAlwaysEdited);
        if (states.categoryCanBeEdited)
            row->setCanBeEdited(*states.categoryCanBeEdited);
        if (states.categoryRowShown)
            row->setMustBeHidden(!*states.categoryRowShown);
    }
    if (states.sourceSubscribeShown)
        if (auto *row = static_cast<WTKRowView *>(detailsView()->rowForKey(QStringLiteral("SourceSubscribe"))))
            row->setMustBeHidden(false);
    applyRowStates(states);
    if (states.leavesEditMode)
        detailsView()->setEdited(false);
    detailsView()->detailsView()->adjustSubviews();
}

void WABCalendarDetailsViewController::bindControl(const QString &key, const char *property,
                                                   WBRKCalendarElement *object, const QString &keyPath,
                                                   const QString &transformer)
{
    if (QWidget *control = detailsView()->viewForKey(key))
        platform::Binder::bind(control, property, objectVariant(object), keyPath, transformer);
}

void WABCalendarDetailsViewController::unbindControl(const QString &key, const char *property)
{
    if (!m_inspector)
        return;
    if (QWidget *control = m_inspector->viewForKey(key))
        platform::Binder::unbind(control, property);
}

void WABCalendarDetailsViewController::bindInPlace(QObject *control, const char *property,
                                                   WBRKCalendarElement *target, const QString &keyPath,
                                                   const QString &transformerName)
{
    if (!control || !target)
        return;
    platform::Binder *binder =
        platform::Binder::bind(control, property, objectVariant(target), keyPath, transformerName);
    QPointer<WBRKCalendarElement> guarded(target);
    connect(binder, &platform::Binder::committed, this, [this, guarded] {
        if (guarded && !isQuickEditing())
            inPlaceEdited(guarded);
    });
}

void WABCalendarDetailsViewController::inPlaceEdited(WBRKCalendarElement *target)
{
    const bool saved = saveInPlaceEdit(target);
    Q_EMIT inPlaceEditSaved(target, saved);
}

WBRKCalendarElement *WABCalendarDetailsViewController::inPlaceTarget(WBRKCalendarElement *element)
{
    // A generated occurrence is remade from its source on every expansion:
    // what is written into it alone would be lost.
    if (element && element->kind() == WBRKCalendarElement::Kind::Generated)
        if (WBRKCalendarElement *source = element->sourceCalendarElement())
            return source;
    return element;
}

void WABCalendarDetailsViewController::bindDetailsViewToObject(WBRKCalendarElement *object)
{
    if (!object)
        return;
    WBRKCalendarElement *source = sourceOf(object);
    WBRKCalendarElement *target = inPlaceTarget(object);
    const bool subscribed = isSubscribed(source);

    // Banners.
    if (!m_texts.event || !subscribed) {
        if (source->isInvitation()) {
            detailsView()->bind(QStringLiteral("displaySendStatus"), objectVariant(source), QStringLiteral("sendStatus"));
        } else {
            detailsView()->bind(QStringLiteral("displaySendUpdate"), objectVariant(source), QStringLiteral("sendUpdate"));
            detailsView()->bind(QStringLiteral("displaySendInvitation"), objectVariant(source),
                              QStringLiteral("sendInvitation"));
        }
    }

    const auto placeholder = [this](const QString &key, const QString &text) {
        if (auto *field = qobject_cast<QLineEdit *>(detailsView()->viewForKey(key)))
            field->setPlaceholderText(text);
    };
    bindControl(kWBRKSummaryProperty, "objectValue", object, QStringLiteral("summary"));
    placeholder(kWBRKSummaryProperty,
                platform::localizedString(m_texts.titlePlaceholder, QStringLiteral("WCLKStrings")));
    bindPictures(object);
    bindControl(kWBRKNoteProperty, "objectValue", object, QStringLiteral("note"));
    bindControl(kWBRKLocationProperty, "objectValue", object, QStringLiteral("location"));
    placeholder(kWBRKLocationProperty, L("Location"));
    // The status pop-up only shows the element's status; a choice goes
    // through statusItemChosen.
    if (WABPopUpSelection *status = WABPopUpSelection::of(statusPopUp())) {
        platform::Binder::Options options;
        options.readOnly = true;
        options.transformerName = shownStatusTransformerName(m_texts.event);
        platform::Binder::bind(status, "selectedObject", objectVariant(object), QStringLiteral("status"), options);
    }
    bindSubscribeOrCategory(object);
    bindControl(kWBRKDTStampProperty, "objectValue", object, QStringLiteral("dtstamp"));
    bindControl(kWBRKURLProperty, "text", object, QStringLiteral("url"));
    // The roll-over link is read only; the edit form types the URL into its
    // own field, which writes the element's "url".
    bindControl(QStringLiteral("urleditable"), "objectValue", object, QStringLiteral("url"));
    bindControl(kWBRKTypeProperty, "objectValue", object, QStringLiteral("type"),
                QStringLiteral("WBRKTypeOtherValueTransformer"));
    bindControl(kWBRKPrivateProperty, "checked", object, QStringLiteral("isPrivate"));
    bindInPlaceExtras(target);
    bindDates(object);
    // An occurrence describes the rule of its source.
    bindControl(kWBRKRecurrenceProperty, "objectValue", object, QStringLiteral("showRecurrence"),
                QStringLiteral("WBRKRecurrenceValueTransformer"));
    bindControl(QStringLiteral("RecurrenceLeft"), "text", object, QStringLiteral("isRecurrence"),
                QStringLiteral("WBRKIsRecurrenceValueTransformer"));
    bindControl(QStringLiteral("RecurrenceDetached"), "objectValue", object, QStringLiteral("isIcsDetached"),
                QStringLiteral("WCLKIsRecurrenceDetachedValueTransformer"));
    if (object->isRecurrence()) {
        bindControl(QStringLiteral("RecurrenceSource"), "objectValue", source, QStringLiteral("summary"));
    } else if (QWidget *control = detailsView()->viewForKey(QStringLiteral("RecurrenceSource"))) {
        platform::Binder::unbind(control, "objectValue");
        control->setProperty("objectValue", QString());
    }
    if (object->isInvitation()) {
        // An organizer missing, or one whose card is gone, reads "no organizer".
        if (QWidget *organizer = detailsView()->viewForKey(kWBRKOrganizerProperty)) {
            platform::Binder::Options options;
            options.transformerName = QStringLiteral("WBRKOrganizerValueTransformer");
            options.nullPlaceholder = L("no organizer");
            platform::Binder::bind(organizer, "text", objectVariant(object), QStringLiteral("organizer"), options);
        }
    } else if (auto *row = static_cast<WTKRowView *>(detailsView()->rowForKey(kWBRKOrganizerProperty))) {
        row->setMustBeHidden(true);
    }
    bindAttendees(object, source);
    if (auto *alarms = qobject_cast<WCLKElementSetRowView *>(detailsView()->viewForKey(kWBRKAlarmsProperty)))
        alarms->bind(QStringLiteral("alarms"), objectVariant(object), QStringLiteral("alarms"));

    detailsView()->setEdited(false);
    detailsView()->detailsView()->adjustSubviews();
    scrollRowsToTop();
}

void WABCalendarDetailsViewController::scrollRowsToTop()
{
    detailsView()->scrollView()->verticalScrollBar()->setValue(0);
}

void WABCalendarDetailsViewController::bindAttendees(WBRKCalendarElement *object, WBRKCalendarElement *source)
{
    auto *attendees = qobject_cast<WCLKAttendeesSetRowView *>(detailsView()->viewForKey(kWBRKAttendeesProperty));
    if (!attendees)
        return;
    if (!m_roleArrayController) {
        m_roleArrayController = new platform::ArrayController(this);
        m_roleArrayController->setContent(WBRKChoiceList::defaultEntries(WBRKChoiceList::Kind::Role));
        m_partStatusArrayController = new platform::ArrayController(this);
        m_partStatusArrayController->setContent(WBRKChoiceList::defaultEntries(
            m_texts.event ? WBRKChoiceList::Kind::EventPartStatus : WBRKChoiceList::Kind::TaskPartStatus));
    }
    attendees->setRoleArrayController(m_roleArrayController);
    attendees->setPartStatusArrayController(m_partStatusArrayController);
    if (object->isRecurrence() && object->isIcsDetached())
        attendees->bind(QStringLiteral("attendees"), objectVariant(object),
                        QString::fromLatin1(m_texts.attendeesRelation) + QStringLiteral(".attendees"));
    else if (object->isRecurrence())
        attendees->bind(QStringLiteral("attendees"), objectVariant(source), QStringLiteral("attendees"));
    else
        attendees->bind(QStringLiteral("attendees"), objectVariant(object), QStringLiteral("attendees"));
}

QObject *WABCalendarDetailsViewController::roleArrayController() const
{
    return m_roleArrayController;
}

QObject *WABCalendarDetailsViewController::partStatusArrayController() const
{
    return m_partStatusArrayController;
}

QString WABCalendarDetailsViewController::titlePictureName(const WBRKCalendarElement &object) const
{
    return WCLKRecurrenceOrInvitationImage::imageName(object);
}

void WABCalendarDetailsViewController::bindPictures(WBRKCalendarElement *object)
{
    if (auto *image = qobject_cast<QLabel *>(detailsView()->viewForKey(QStringLiteral("ElementImage")))) {
        delete m_stateImage;
        m_stateImage = new WCLKRecurrenceOrInvitationImage(object, this);
        QPointer<WBRKCalendarElement> shown(object);
        const auto show = [this, image, shown] {
            const QImage picture = shown ? WCLKRecurrenceOrInvitationImage::image(titlePictureName(*shown)) : QImage();
            image->setPixmap(QPixmap::fromImage(picture));
        };
        show();
        connect(m_stateImage, &WCLKRecurrenceOrInvitationImage::valueChanged, image,
                [show](const QString &key) {
                    if (key == QLatin1String("recurrenceOrInvitationImage"))
                        show();
                });
        image->setVisible(true);
    }
    showTypeImage(object);
    QPointer<WBRKCalendarElement> guarded(object);
    m_elementConnections.append(connect(object, &platform::ManagedObject::valueChanged, this,
                                        [this, guarded](const QString &key) {
                                            if (guarded && key == QLatin1String("type"))
                                                showTypeImage(guarded);
                                        }));
}

void WABCalendarDetailsViewController::showTypeImage(WBRKCalendarElement *object)
{
    auto *row = qobject_cast<WTKLabelAndMarkerRowView *>(detailsView()->rowForKey(kWBRKTypeProperty));
    if (!row || !row->markerButton())
        return;
    const QImage image = object
        ? WCLKImageTypeValueTransformer().transformedValue(object->valueForKey(QStringLiteral("type"))).value<QImage>()
        : QImage();
    row->markerButton()->setImage(image);
}

void WABCalendarDetailsViewController::bindSubscribeOrCategory(WBRKCalendarElement *object)
{
    WBRKCalendarElement *source = sourceOf(object);
    auto *subscribeRow = static_cast<WTKRowView *>(detailsView()->rowForKey(QStringLiteral("SourceSubscribe")));
    auto *categoryRow = static_cast<WTKRowView *>(detailsView()->rowForKey(kWBRKCategoryProperty));
    if (isSubscribed(source)) {
        bindControl(QStringLiteral("SourceSubscribe"), "objectValue", object, QStringLiteral("subscribeInfoSummary"));
        subscribeRow->setMustBeHidden(false);
        categoryRow->setMustBeHidden(true);
        return;
    }
    // The subscription row belongs to subscribed elements only: left as it
    // was, it would name the calendar of the element shown before.
    subscribeRow->setMustBeHidden(true);
    if (m_categoryChoices) {
        categoryMenuNeedsUpdate();
        categoryRow->setMustBeHidden(false);
        // The pop-up follows later changes of the category.
        m_elementConnections.append(connect(source, &platform::ManagedObject::valueChanged, this,
                                            [this](const QString &key) {
                                                if (key == QLatin1String("primaryCategoryId")
                                                    || key == QLatin1String("categories"))
                                                    categoryMenuNeedsUpdate();
                                            }));
    }
}

void WABCalendarDetailsViewController::bindProjectSteps(WBRKCalendarElement *object)
{
    if (!object || !m_inspector)
        return;
    auto *shown = object == editedOwner() && owner() ? owner() : object;
    bindControl(kWBRKProjectsStepsProperty, "objectValue", sourceOf(shown), QStringLiteral("stepdescription"));
    detailsView()->detailsView()->adjustSubviews();
}

void WABCalendarDetailsViewController::unbindDetailsView()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_elementConnections))
        disconnect(connection);
    m_elementConnections.clear();
    delete m_stateImage;
    m_stateImage = nullptr;
    // Nothing is bound to an inspector not made yet.
    if (!m_inspector)
        return;
    for (const char *banner : {"displaySendUpdate", "displaySendStatus", "displaySendInvitation"})
        detailsView()->unbind(QString::fromLatin1(banner));
    // The projects row is bound by the modules (bindProjectSteps).
    for (const QString &key : {kWBRKSummaryProperty, kWBRKNoteProperty, kWBRKLocationProperty, kWBRKDTStampProperty,
                               kWBRKTypeProperty, kWBRKProjectsStepsProperty, QStringLiteral("SourceSubscribe"),
                               QStringLiteral("urleditable"),
                               kWBRKRecurrenceProperty,
                               QStringLiteral("RecurrenceDetached"), QStringLiteral("RecurrenceSource")})
        unbindControl(key, "objectValue");
    for (const QString &key : {kWBRKURLProperty, QStringLiteral("RecurrenceLeft"), kWBRKOrganizerProperty})
        unbindControl(key, "text");
    unbindControl(kWBRKPrivateProperty, "checked");
    if (WABPopUpSelection *status = WABPopUpSelection::of(statusPopUp()))
        platform::Binder::unbind(status, "selectedObject");
    unbindDates();
    for (const QString &key : {kWBRKAttendeesProperty, kWBRKAlarmsProperty})
        if (auto *row = qobject_cast<WCLKElementSetRowView *>(detailsView()->viewForKey(key)))
            row->unbind(key);
}

namespace {

WCLKDocumentProtocol *documentProtocol(QObject *document)
{
    return dynamic_cast<WCLKDocumentProtocol *>(document);
}

} // namespace

bool WABCalendarDetailsViewController::shouldEditDetailsView(WTKDetailsView *)
{
    WCLKDocumentProtocol *document = documentProtocol(m_document);
    return !document || document->shouldEditDocument(this);
}

void WABCalendarDetailsViewController::detailsViewWillStartEditing(WTKDetailsView *)
{
    if (WCLKDocumentProtocol *document = documentProtocol(m_document))
        document->willEditDocument(this);
    showTypeRow(true);
    if (m_typeMenu) {
        // Without a working copy the quick edition changes the shown record
        // itself: a type made from the pop-up goes to it.
        if (!m_editedOwner)
            m_typeMenu->setEditedElement(m_owner);
        m_typeMenu->menuNeedsUpdate();
    }
}

void WABCalendarDetailsViewController::detailsViewDidEndEditing(WTKDetailsView *)
{
    endQuickEdit(true);
}

void WABCalendarDetailsViewController::endQuickEdit(bool save)
{
    // The inspector has handed the field being typed in to the record.
    if (WCLKDocumentProtocol *document = documentProtocol(m_document); save && document && m_owner)
        document->saveDocument(this);
    showTypeRow(false);
    if (m_typeMenu && !m_editedOwner)
        m_typeMenu->setEditedElement(nullptr);
}

void WABCalendarDetailsViewController::showTypeRow(bool shown)
{
    if (auto *row = qobject_cast<WTKRowView *>(detailsView()->rowForKey(QStringLiteral("TypeEdited")))) {
        row->setMustBeHidden(!shown);
        detailsView()->detailsView()->adjustSubviews();
    }
}

bool WABCalendarDetailsViewController::control(QWidget *control, const QVariant &value)
{
    Q_UNUSED(control);
    Q_UNUSED(value);
    return false;
}

bool WABCalendarDetailsViewController::isQuickEditing() const
{
    return m_inspector && m_inspector->isEdited();
}

void WABCalendarDetailsViewController::quickEdit()
{
    detailsView()->quickEdit();
    m_editButton->setState(detailsView()->isEdited());
}

void WABCalendarDetailsViewController::finishEditing()
{
    if (isQuickEditing())
        quickEdit();
}

void WABCalendarDetailsViewController::abortEditing()
{
    if (!isQuickEditing())
        return;
    unbindDetailsView();
    setEditedOwner(nullptr);
    detailsView()->setEdited(false);
    showTypeRow(false);
    setQuickEditTitle(false);
    m_editButton->setState(false);
    m_editButton->update();
}

void WABCalendarDetailsViewController::setCategoryChoices(std::function<QList<QObject *>()> choices)
{
    m_categoryChoices = std::move(choices);
}

void WABCalendarDetailsViewController::categoryMenuNeedsUpdate()
{
    WTKDetailsPopUpButton *popUp = categoryPopUp();
    // Without a category store the pop-up keeps the choices it was made with.
    if (!popUp || !m_categoryChoices)
        return;
    QMenu *menu = popUp->menu();
    menu->clear();
    const QList<QObject *> items = m_categoryChoices();
    // While editing the menu shows the edited element's categories.
    QObject *shown = m_editedOwner ? m_editedOwner.data() : static_cast<QObject *>(sourceOf(m_owner));
    QSet<QString> ids;
    QString primary;
    if (auto *element = qobject_cast<WBRKCalendarElement *>(shown)) {
        ids = element->categoryIds();
        primary = element->primaryCategoryId();
    } else if (shown) {
        // A working copy answers by key.
        for (const QVariant &id : platform::valueForKey(objectVariant(shown), QStringLiteral("categoryIds")).toList())
            ids.insert(id.toString());
        primary = platform::valueForKey(objectVariant(shown), QStringLiteral("primaryCategoryId")).toString();
    }
    if (!primary.isEmpty())
        ids.insert(primary);
    const QList<bool> marks = WABCategoryMenuMarks(items, ids, m_texts.categoryType);
    int selected = -1;
    // Stored categories answer by key, other choices by property.
    const auto valueOf = [](QObject *object, const char *key) {
        auto *record = qobject_cast<platform::ManagedObject *>(object);
        return record ? record->valueForKey(QString::fromLatin1(key)) : object->property(key);
    };
    for (int i = 0; i < items.size(); ++i) {
        QObject *category = items.at(i);
        QAction *action = menu->addAction(valueOf(category, "name").toString());
        const QString uniqueId = valueOf(category, "uniqueId").toString();
        // The category's own picture; a plain swatch of its colour for a
        // choice that has none.
        if (const QImage image = valueOf(category, "image").value<QImage>(); !image.isNull()) {
            action->setIcon(QIcon(QPixmap::fromImage(image)));
        } else if (const QColor color = valueOf(category, "color").value<QColor>(); color.isValid()) {
            QPixmap dot(12, 12);
            dot.fill(color);
            action->setIcon(QIcon(dot));
        }
        action->setData(uniqueId);
        action->setCheckable(true);
        action->setChecked(marks.value(i));
        if (uniqueId == primary)
            selected = i;
    }
    if (selected < 0)
        selected = int(marks.indexOf(true));
    popUp->selectItemAtIndex(selected);
}

void WABCalendarDetailsViewController::categoryChosen(int index)
{
    WTKDetailsPopUpButton *popUp = categoryPopUp();
    const QList<QAction *> actions = popUp->menu()->actions();
    if (index < 0 || index >= actions.size())
        return;
    const QString uniqueId = actions.at(index)->data().toString();
    if (isQuickEditing() && m_editedOwner) {
        QVariant edited = objectVariant(m_editedOwner);
        platform::setValueForKey(edited, uniqueId, QStringLiteral("primaryCategoryId"));
        return;
    }
    if (WBRKCalendarElement *target = inPlaceTarget(m_owner))
        categoryChosenInPlace(target, uniqueId);
}

void WABCalendarDetailsViewController::statusItemChosen(int index)
{
    WTKDetailsPopUpButton *popUp = statusPopUp();
    const QList<QAction *> actions = popUp->menu()->actions();
    if (index < 0 || index >= actions.size())
        return;
    const int status = actions.at(index)->data().toInt();
    // A quick edit takes the status as chosen, saved when the edit ends.
    if (isQuickEditing() || m_editedOwner) {
        QObject *edited = m_editedOwner ? m_editedOwner.data() : static_cast<QObject *>(m_owner.data());
        if (edited) {
            QVariant record = objectVariant(edited);
            platform::setValueForKey(record, status, QStringLiteral("status"));
            statusChosenWhileEditing(edited, status);
        }
        return;
    }
    if (m_owner)
        statusChosenInPlace(m_owner, status);
}

void WABCalendarDetailsViewController::statusChosenInPlace(WBRKCalendarElement *shown, int status)
{
    WBRKCalendarElement *target = inPlaceTarget(shown);
    if (!target)
        return;
    if (!target->status().isValid() || target->status().toInt() != status) {
        target->setStatus(status);
        inPlaceEdited(target);
    }
}

void WABCalendarDetailsViewController::refreshShownStatus()
{
    if (platform::Binder *shown = platform::Binder::binding(WABPopUpSelection::of(statusPopUp()), "selectedObject"))
        shown->refresh();
}

void WABCalendarDetailsViewController::categoryChosenInPlace(WBRKCalendarElement *target, const QString &uniqueId)
{
    target->setPrimaryCategoryId(uniqueId);
    inPlaceEdited(target);
}

void WABCalendarDetailsViewController::setQuickEditTitle(bool editing)
{
    m_groupBox->setTitle(editing ? L("Quick Edit") : L("Details"));
    // Edited: inverted title in the metal bar; else the plain title bar.
    m_groupBox->setEdited(editing);
    m_groupBox->update();
}

void WABCalendarDetailsViewController::searchMapActivated(QWidget *sender)
{
    WABSearchMapForLocationRow(sender);
}

// --- Invitations ------------------------------------------------------------------------------

void WABCalendarDetailsViewController::setInvitations(std::function<WCLKInvitationProtocol *()> invitations)
{
    m_invitations = std::move(invitations);
    if (m_inspector)
        m_inspector->refreshBanners();
}

WCLKInvitationProtocol *WABCalendarDetailsViewController::invitations() const
{
    return m_invitations ? m_invitations() : nullptr;
}

bool WABCalendarDetailsViewController::enableInvitationTemplates() const
{
    WCLKInvitationProtocol *sender = invitations();
    return sender && sender->enableInvitationTemplates();
}

QStringList WABCalendarDetailsViewController::invitationTemplates() const
{
    WCLKInvitationProtocol *sender = invitations();
    return sender ? sender->invitationTemplates() : QStringList();
}

QStringList WABCalendarDetailsViewController::invitationUpdateTemplates() const
{
    WCLKInvitationProtocol *sender = invitations();
    return sender ? sender->invitationUpdateTemplates() : QStringList();
}

QStringList WABCalendarDetailsViewController::attendeeRepliesTemplates() const
{
    WCLKInvitationProtocol *sender = invitations();
    return sender ? sender->attendeeRepliesTemplates() : QStringList();
}

void WABCalendarDetailsViewController::sendInvitationToAttendeesWithTemplate(const QString &templateName)
{
    if (WCLKInvitationProtocol *sender = invitations())
        sender->sendInvitationToAttendeesWithTemplate(templateName);
}

void WABCalendarDetailsViewController::sendUpdateToAttendeesWithTemplate(const QString &templateName)
{
    if (WCLKInvitationProtocol *sender = invitations())
        sender->sendUpdateToAttendeesWithTemplate(templateName);
}

void WABCalendarDetailsViewController::sendInvitationToAttendees()
{
    if (WCLKInvitationProtocol *sender = invitations())
        sender->sendInvitationToAttendees();
}

void WABCalendarDetailsViewController::sendUpdateToAttendees()
{
    if (WCLKInvitationProtocol *sender = invitations())
        sender->sendUpdateToAttendees();
}

void WABCalendarDetailsViewController::sendInvitationToAttendee(const QVariant &attendee)
{
    if (WCLKInvitationProtocol *sender = invitations())
        sender->sendInvitationToAttendee(attendee);
}

void WABCalendarDetailsViewController::sendStatusToOrganizerWithAttendee(const QVariant &attendee)
{
    if (WCLKInvitationProtocol *sender = invitations())
        sender->sendStatusToOrganizerWithAttendee(attendee);
}

void WABCalendarDetailsViewController::sendStatusToOrganizerWithAttendeeWithTemplate(const QVariant &attendee,
                                                                                   const QString &templateName)
{
    if (WCLKInvitationProtocol *sender = invitations())
        sender->sendStatusToOrganizerWithAttendeeWithTemplate(attendee, templateName);
}

QVariant WABCalendarDetailsViewController::meAsAttendee() const
{
    WCLKInvitationProtocol *sender = invitations();
    return sender ? sender->meAsAttendee() : QVariant();
}

void WABCalendarDetailsViewController::myStatusActivated(int status)
{
    if (WCLKInvitationProtocol *sender = invitations())
        sender->myStatusActivated(status);
}
