#include "WCLKDetailsView.h"

#include "platform/ui/PaletteColors.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarElement.h"
#include "WCLKElementSetRowView.h"
#include "WCLKDetailsAccessors.h"
#include "WCLKInvitationBanner.h"
#include "WCLKInvitationProtocol.h"
#include "WCLKPriorityRowView.h"
#include "WCLKPrioritySlider.h"
#include "WCLKRecurrenceRowView.h"
#include "WCLKSourceRowView.h"
#include "WCLKStrings.h"
#include "WCLKTimeZoneSelector.h"
#include "WCLKTypeImages.h"
#include "WTKARNumericTextFields.h"
#include "WTKARTextField.h"
#include "WTKCheckButtonRowView.h"
#include "WTKChooserRows.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKDetailsView.h"
#include "WTKFieldRows.h"
#include "WTKLabelDateRowView.h"
#include "WTKLabelRowView.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"
#include "WTKRolloverLabelButton.h"
#include "WTKRolloverRows.h"
#include "WTKScrollView.h"
#include "WTKSectionEnhancedRowView.h"
#include "WTKSeparatorView.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/ui/Binder.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

using Banner = WCLKDetailsRows::Banner;

namespace {

constexpr Banner kBanners[] = {Banner::SendInvitation, Banner::SendUpdate, Banner::SendStatus,
                               Banner::MissingAttendee};

const char *bindingProperty(const QString &binding)
{
    if (binding == QLatin1String("displaySendInvitation"))
        return "displaySendInvitation";
    if (binding == QLatin1String("displaySendUpdate"))
        return "displaySendUpdate";
    if (binding == QLatin1String("displaySendStatus"))
        return "displaySendStatus";
    return nullptr;
}

// The picture of the element's type at the left of the title, the title
// field moved right of it.
QLabel *addElementImage(WTKTitleRowView *row)
{
    auto *image = new QLabel(row);
    image->setPixmap(QPixmap::fromImage(WCLKTypeImages::image(QStringLiteral("TypeNone"))));
    QWidget *field = row->titleField();
    const QRect frame = field->geometry();
    image->setGeometry(frame.x(), frame.y() + (frame.height() - 16) / 2, 16, 16);
    field->setGeometry(frame.x() + 20, frame.y(), frame.width() - 20, frame.height());
    return image;
}

} // namespace

WCLKDetailsView::WCLKDetailsView(const QSize &size, QWidget *parent)
    : WCLKDetailsView(Kind::Task, size, parent)
{
}

WCLKDetailsView::WCLKDetailsView(Kind kind, const QSize &size, QWidget *parent)
    : QWidget(parent)
{
    build(kind, size);
}

WCLKDetailsView::~WCLKDetailsView() = default;

void WCLKDetailsView::build(Kind kind, const QSize &size)
{
    resize(size);
    m_scrollView = new WTKScrollView(this);
    m_scrollView->setGeometry(0, 0, size.width(), size.height());
    m_scrollView->setHorizontalScrollingMode(1);
    m_scrollView->setVerticalScrollingMode(0);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->viewport()->setAutoFillBackground(true);
    QPalette palette = m_scrollView->viewport()->palette();
    palette.setColor(QPalette::Window, platform::backgroundFor(Qt::white, palette));
    m_scrollView->viewport()->setPalette(palette);
    m_detailsView = new WTKDetailsView;
    m_detailsView->resize(size.width(), size.height());
    m_scrollView->setWidget(m_detailsView);
    setupRows(kind);
    for (Banner kind : kBanners) {
        auto *banner = new WCLKInvitationBanner(kind, this);
        banner->hide();
        connect(banner, &WCLKInvitationBanner::sendRequested, this,
                [this, kind](bool withTemplate, const QString &name) { send(kind, withTemplate, name); });
        m_banners.insert(int(kind), banner);
    }
    m_detailsView->adjustSubviews();
    placeSubviews();
}

void WCLKDetailsView::setupRows(Kind kind)
{
    WTKDetailsView *v = m_detailsView;
    const bool task = kind == Kind::Task;
    const auto publish = [this](const QString &key, QWidget *control) { m_views.insert(key, control); };
    const auto labelRow = [&](const char *label, const char *example, const QString &key, bool editable) {
        WTKLabelRowView *row
            = v->addLabelRowView(WCLKLocalized(label), example ? WCLKLocalized(example) : QString());
        row->setCanBeEdited(editable);
        publish(key, row->valueField());
        return row;
    };
    const auto popUpRow = [&](const char *label, const QString &key) {
        WTKPopUpButtonRowView *row = v->addPopUpButtonRowView(WCLKLocalized(label));
        row->setCanBeEdited(true);
        publish(key, row->popUpButton());
        return row;
    };

    v->addSeparatorView();
    WTKTitleRowView *title
        = v->addTitleRowView(task ? WCLKLocalized("Task Title") : WCLKLocalized("Event Title"));
    title->setCanBeEdited(true);
    publish(kWBRKSummaryProperty, title->titleField());
    publish(QStringLiteral("ElementImage"), addElementImage(title));
    WTKSubTitleAndMarkerRowView *location = v->addSubTitleAndMarkerRowView(WCLKLocalized("no location"));
    location->setCanBeEdited(true);
    publish(kWBRKLocationProperty, location->subTitleField());
    v->addSeparatorView()->setShowLine(true);
    labelRow("Modified", nullptr, kWBRKDTStampProperty, false);
    WTKCheckButtonRowView *isPrivate = v->addCheckButtonRowView(WCLKLocalized("Private"));
    isPrivate->setCanBeEdited(true);
    publish(kWBRKPrivateProperty, isPrivate->checkBox());
    if (task) {
        WCLKPriorityRowView *priority
            = WCLKDetailsAccessors::addPriorityRowView(v, WCLKLocalized("Priority"));
        priority->setCanBeEdited(true);
        publish(kWBRKPriorityProperty, priority->slider());
    }
    popUpRow("Status", kWBRKStatusProperty);
    if (task) {
        WTKLabelDateRowView *completed = v->addLabelDateRowView(WCLKLocalized("Completed"));
        completed->setCanBeEdited(true);
        publish(kWBRKCompletedProperty, completed);
    }
    popUpRow("Category", kWBRKCategoryProperty);
    labelRow("Projects", nullptr, kWBRKProjectsStepsProperty, false)->setMustBeHiddenWhenEdited(true);
    WTKPullDownSelectorRowView *projects = v->addPullDownSelectorRowView(WCLKLocalized("Projects"));
    projects->setCanBeEdited(true);
    projects->setMustBeHidden(true);
    publish(QStringLiteral("ProjectEdited"), projects->popUpButton());
    labelRow("Calendar", nullptr, QStringLiteral("SourceSubscribe"), false);
    if (task) {
        WTKLabelPercentRowView *percent = v->addLabelPercentRowView(WCLKLocalized("% Done"));
        percent->setCanBeEdited(true);
        publish(kWBRKPercentCompleteProperty, percent->percentField());
    }
    WTKLabelAndMarkerRowView *type = v->addLabelAndMarkerRowView(WCLKLocalized("Type"));
    type->setMustBeHiddenWhenEdited(true);
    publish(kWBRKTypeProperty, type->valueField());
    WTKPopUpButtonRowView *typeEdited = popUpRow("Type", QStringLiteral("TypeEdited"));
    typeEdited->setMustBeHidden(true);
    WTKRolloverLabelRowView *url = WCLKDetailsAccessors::addRolloverURLRowView(v, WCLKLocalized("URL"));
    url->setMustBeHiddenWhenEdited(true);
    publish(kWBRKURLProperty, url->valueButton());
    WTKLabelRowView *urlEditable = labelRow("URL", "no url", QStringLiteral("urleditable"), true);
    urlEditable->setMustBeHidden(false);
    // Only the edit form shows the editable URL: read mode drops it with the
    // optional rows while the roll-over row opens the link.
    urlEditable->setCanBeHidden(true);
    v->addSeparatorView();
    if (task) {
        WTKLabelDateRowView *start = v->addLabelDateRowView(WCLKLocalized("Start Date"), true);
        start->setCanBeEdited(true);
        publish(kWBRKDTStartProperty, start);
        WTKLabelDateRowView *due = v->addLabelDateRowView(WCLKLocalized("Due Date"), true);
        due->setCanBeEdited(true);
        publish(kWBRKDueProperty, due);
        publish(QStringLiteral("WarningDue"), due->markerButton());
    } else {
        WTKCheckButtonRowView *allDay = v->addCheckButtonRowView(WCLKLocalized("All Day"));
        allDay->setCanBeEdited(true);
        publish(QStringLiteral("allDay"), allDay->checkBox());
        for (const auto &[label, key] : {std::pair{"Start", kWBRKDTStartProperty}, std::pair{"End", kWBRKDTEndProperty}}) {
            WTKLabelDateTimeRowView *row = v->addLabelDateTimeRowView(WCLKLocalized(label));
            row->setCanBeEdited(true);
            publish(key, row);
        }
        // One zone row below both dates: the event's zone, kept with its end.
        WTKPopUpButtonRowView *zone = v->addPopUpButtonRowView(WCLKLocalized("Time Zone"));
        zone->setCanBeEdited(true);
        // Read mode leaves the zone to the date rows' times.
        zone->setCanBeHidden(true);
        // The row offers the system's zones through the searchable
        // selector, in place of its pop-up; none means a floating time.
        auto *selector = new WCLKTimeZoneSelector(this);
        QWidget *chooser = selector->timeZoneView();
        chooser->setParent(zone);
        const QRect button = zone->popUpButton()->geometry();
        chooser->setGeometry(button.x() - 4, 0, std::max(button.width(), zone->width() - button.x() - 6),
                             zone->height());
        zone->popUpButton()->hide();
        chooser->setEnabled(false);
        m_zoneChoosers.append(chooser);
        publish(QStringLiteral("dtendTimezone"), chooser);
    }
    WTKLabelRowView *recurrence = labelRow("Repeat", nullptr, kWBRKRecurrenceProperty, false);
    publish(QStringLiteral("RecurrenceLeft"), recurrence->label());
    recurrence->setMustBeHiddenWhenEdited(true);
    auto *recurrenceEditor = new WCLKRecurrenceRowView(QRect(0, 0, v->width(), 20));
    recurrenceEditor->setCanBeEdited(true);
    v->addRow(recurrenceEditor);
    publish(QStringLiteral("RecurrenceEdited"), recurrenceEditor);
    labelRow("Occurrence", nullptr, QStringLiteral("RecurrenceDetached"), false);
    // The source of an occurrence; its marker button opens the source.
    auto *source = new WCLKSourceRowView(QRect(0, 0, v->width(), 20));
    source->label()->setText(WCLKLocalized("Source"));
    source->setCanBeEdited(false);
    v->addRow(source);
    publish(QStringLiteral("RecurrenceSource"), source->valueField());
    WTKRolloverLabelRowView *organizer
        = v->addRolloverRowView(WCLKLocalized("Organizer"), WCLKLocalized("no value"));
    publish(kWBRKOrganizerProperty, organizer->valueButton());
    // The organizer's e-mail button.
    connect(organizer->valueButton(), &QAbstractButton::clicked, this, [this] { sendMailTo(organizerAddress()); });

    WTKSectionEnhancedRowView *attendeesTitle = v->addSectionWithButtonRowView(WCLKLocalized("Attendees"));
    auto *attendees = new WCLKAttendeesSetRowView(QRect(0, 0, v->width(), 1));
    v->addRow(attendees);
    attendees->setTitleView(attendeesTitle);
    attendees->setDetailsView(this);
    // The header hides with an empty group.
    attendeesTitle->setDelegate(attendees);
    publish(kWBRKAttendeesProperty, attendees);
    connect(attendees, &WCLKAttendeesSetRowView::sendMailRequested, this, &WCLKDetailsView::sendMailTo);
    connect(attendees, &WCLKAttendeesSetRowView::sendInvitationRequested, this, [this](const QVariant &attendee) {
        if (WCLKInvitationProtocol *invitation = invitationDelegate())
            invitation->sendInvitationToAttendee(attendee);
    });
    connect(attendees, &WCLKAttendeesSetRowView::myStatusChosen, this, [this](int status) {
        if (WCLKInvitationProtocol *invitation = invitationDelegate())
            invitation->myStatusActivated(status);
    });
    WTKSectionEnhancedRowView *alarmsTitle = v->addSectionWithButtonRowView(WCLKLocalized("Alarms"));
    // Its add button, shown while editing, adds an alarm.
    alarmsTitle->setCanBeEdited(true);
    WCLKAlarmsSetRowView *alarms = task ? new WCLKAlarmsTaskSetRowView(QRect(0, 0, v->width(), 1))
                                        : new WCLKAlarmsSetRowView(QRect(0, 0, v->width(), 1));
    v->addRow(alarms);
    alarms->setTitleView(alarmsTitle);
    alarms->setDetailsView(this);
    alarmsTitle->setDelegate(alarms);
    publish(kWBRKAlarmsProperty, alarms);
    v->addSeparatorView()->setShowLine(true);
    WTKNoteRowView *note = v->addNoteView(WCLKLocalized("Comments"));
    note->setCanBeEdited(true);
    publish(kWBRKNoteProperty, note->noteField());
    v->addSeparatorView();
    resetKeyViews();
}

QWidget *WCLKDetailsView::rowForKey(const QString &key) const
{
    QWidget *view = m_views.value(key);
    while (view && !qobject_cast<WTKRowView *>(view))
        view = view->parentWidget();
    return view;
}

void WCLKDetailsView::setDelegate(WTKDetailsViewDelegate *delegate)
{
    m_delegate = delegate;
    m_detailsView->setDelegate(delegate);
    refreshBanners();
}

WCLKInvitationProtocol *WCLKDetailsView::invitationDelegate() const
{
    return dynamic_cast<WCLKInvitationProtocol *>(m_delegate.get());
}

void WCLKDetailsView::setObject(const QVariant &object)
{
    m_object = object;
    m_detailsView->setProperty("object", object);
    refreshBanners();
}

void WCLKDetailsView::setEditedObject(const QVariant &object)
{
    m_editedObject = object;
    m_detailsView->setProperty("editedObject", object);
    refreshBanners();
}

void WCLKDetailsView::setEdited(bool flag)
{
    m_detailsView->setEdited(flag);
    for (QWidget *chooser : std::as_const(m_zoneChoosers)) {
        if (chooser)
            chooser->setEnabled(flag);
    }
    resetKeyViews();
}

void WCLKDetailsView::placeFocus()
{
    m_detailsView->placeFocus();
}

bool WCLKDetailsView::isEdited() const
{
    return m_detailsView->isEdited();
}

void WCLKDetailsView::quickEdit()
{
    if (!m_detailsView->isEdited())
        setEditedObject(m_object);
    m_detailsView->edit();
    for (QWidget *chooser : std::as_const(m_zoneChoosers)) {
        if (chooser)
            chooser->setEnabled(m_detailsView->isEdited());
    }
    if (!m_detailsView->isEdited())
        setEditedObject(QVariant());
    resetKeyViews();
}

void WCLKDetailsView::resetKeyViews()
{
    m_detailsView->resetKeyViews();
}

void WCLKDetailsView::bind(const QString &binding, const QVariant &object, const QString &keyPath)
{
    if (const char *property = bindingProperty(binding)) {
        platform::Binder::Options options;
        options.readOnly = true;
        platform::Binder::bind(this, property, object, keyPath, options);
    }
}

void WCLKDetailsView::unbind(const QString &binding)
{
    if (const char *property = bindingProperty(binding)) {
        platform::Binder::unbind(this, property);
        setProperty(property, false);
    }
}

void WCLKDetailsView::disableDialogViews()
{
    m_dialogViewsEnabled = false;
    refreshBanners();
}

void WCLKDetailsView::enableDialogViews()
{
    m_dialogViewsEnabled = true;
    refreshBanners();
}

void WCLKDetailsView::setDisplaySendInvitation(bool flag)
{
    m_sendInvitation = flag;
    refreshBanners();
}

void WCLKDetailsView::setDisplaySendUpdate(bool flag)
{
    m_sendUpdate = flag;
    refreshBanners();
}

void WCLKDetailsView::setDisplaySendStatus(bool flag)
{
    m_sendStatus = flag;
    refreshBanners();
}

WCLKInvitationBanner *WCLKDetailsView::banner(Banner kind) const
{
    return m_banners.value(int(kind));
}

QList<WCLKInvitationBanner *> WCLKDetailsView::visibleBanners() const
{
    QList<WCLKInvitationBanner *> shown;
    for (Banner kind : kBanners) {
        if (WCLKInvitationBanner *b = banner(kind); b && !b->isHidden())
            shown.append(b);
    }
    return shown;
}

void WCLKDetailsView::refreshBanners()
{
    if (m_banners.isEmpty())
        return;
    WCLKInvitationProtocol *invitation = invitationDelegate();
    WCLKDetailsRows::BannerState state;
    state.dialogViewsEnabled = m_dialogViewsEnabled;
    // An invitation or an update goes to attendees: a record without any
    // has nothing to send, whatever its flags say (a new record is marked
    // "not invited" from the start).
    const bool hasAttendees = shownHasAttendees();
    state.sendInvitation = m_sendInvitation && hasAttendees;
    state.sendUpdate = m_sendUpdate && hasAttendees;
    state.sendStatus = m_sendStatus;
    // The attendee row tells the user's own entry, whose status answers the
    // invitation, and offers each attendee what the banners offer all.
    if (auto *attendees = qobject_cast<WCLKAttendeesSetRowView *>(viewForKey(kWBRKAttendeesProperty))) {
        attendees->setMeAttendee(invitation ? invitation->meAsAttendee() : QVariant());
        attendees->setInvitesEach(invitation && m_dialogViewsEnabled && (m_sendInvitation || m_sendUpdate));
    }
    // Asked only when the reply banner is wanted.
    state.hasMeAsAttendee = m_sendStatus && invitation && invitation->meAsAttendee().isValid();
    const QList<Banner> shown = WCLKDetailsRows::visibleBanners(state);
    const bool templates = invitation && invitation->enableInvitationTemplates();
    for (Banner kind : kBanners) {
        WCLKInvitationBanner *b = banner(kind);
        b->setHidden(!shown.contains(kind));
        if (b->isHidden())
            continue;
        QStringList names;
        if (templates && kind == Banner::SendInvitation)
            names = invitation->invitationTemplates();
        else if (templates && kind == Banner::SendUpdate)
            names = invitation->invitationUpdateTemplates();
        else if (templates && kind == Banner::SendStatus)
            names = invitation->attendeeRepliesTemplates();
        b->setTemplates(templates, names);
    }
    placeSubviews();
}

bool WCLKDetailsView::shownHasAttendees() const
{
    const QVariant shown = m_editedObject.isValid() ? m_editedObject : m_object;
    auto *element = qobject_cast<WBRKCalendarElement *>(shown.value<QObject *>());
    if (!element)
        return true;
    // An occurrence invites the attendees of its series.
    if (!element->attendees().isEmpty())
        return true;
    const WBRKCalendarElement *source = element->sourceCalendarElement();
    return source && !source->attendees().isEmpty();
}

void WCLKDetailsView::send(Banner kind, bool withTemplate, const QString &templateName)
{
    WCLKInvitationProtocol *invitation = invitationDelegate();
    if (!invitation)
        return;
    switch (kind) {
    case Banner::SendInvitation:
        withTemplate ? invitation->sendInvitationToAttendeesWithTemplate(templateName)
                     : invitation->sendInvitationToAttendees();
        break;
    case Banner::SendUpdate:
        withTemplate ? invitation->sendUpdateToAttendeesWithTemplate(templateName)
                     : invitation->sendUpdateToAttendees();
        break;
    case Banner::SendStatus: {
        const QVariant me = invitation->meAsAttendee();
        if (!me.isValid())
            break;
        withTemplate ? invitation->sendStatusToOrganizerWithAttendeeWithTemplate(me, templateName)
                     : invitation->sendStatusToOrganizerWithAttendee(me);
        break;
    }
    case Banner::MissingAttendee: break;
    }
}

bool WCLKDetailsView::sendMailTo(const QString &address)
{
    const std::optional<WCLKTypedAttendee> mailbox = WCLKTypedAttendee::parse(address);
    if (!mailbox)
        return false;
    if (WCLKInvitationProtocol *invitation = invitationDelegate(); invitation && invitation->sendMailTo(mailbox->email))
        return true;
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(mailbox->email);
    return QDesktopServices::openUrl(url);
}

QString WCLKDetailsView::organizerAddress() const
{
    const QVariant shown = m_editedObject.isValid() ? m_editedObject : m_object;
    const QVariant organizer = platform::valueForKey(shown, kWBRKOrganizerProperty);
    QString address = organizer.value<QObject *>() ? platform::valueForKey(organizer, kWBRKAttendeeEmailProperty).toString()
                                                   : organizer.toString();
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7);
    return address;
}

void WCLKDetailsView::placeSubviews()
{
    int bottom = height();
    const QList<WCLKInvitationBanner *> shown = visibleBanners();
    for (auto it = shown.crbegin(); it != shown.crend(); ++it) {
        bottom -= WCLKInvitationBanner::kHeight;
        (*it)->setGeometry(0, bottom, width(), WCLKInvitationBanner::kHeight);
    }
    m_scrollView->setGeometry(0, 0, width(), qMax(0, bottom));
}

void WCLKDetailsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSubviews();
}
