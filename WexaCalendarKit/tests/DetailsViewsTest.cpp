#include "WCLKDetailsView.h"
#include "WCLKElementSetRowView.h"
#include "WCLKEventDetailsView.h"
#include "WCLKDetailsAccessors.h"
#include "WCLKInvitationBanner.h"
#include "WCLKInvitationProtocol.h"
#include "WCLKPriorityRowView.h"
#include "WCLKPrioritySlider.h"
#include "WCLKRecurrenceRowView.h"
#include "WCLKWorkingCopy.h"

#include "WBRKCalendarConstants.h"
#include "WTKARTextField.h"
#include "WTKDetailsView.h"
#include "WTKMarkerRows.h"
#include "WTKRowView.h"
#include "WTKScrollView.h"

#include "platform/testmain/GalleryHelper.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QLabel>
#include <QUrl>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The state an owner binds the banners to.
class InvitationFlags : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool invite MEMBER invite NOTIFY inviteChanged)
    Q_PROPERTY(bool update MEMBER update NOTIFY updateChanged)
    Q_PROPERTY(bool reply MEMBER reply NOTIFY replyChanged)
public:
    bool invite = false;
    bool update = false;
    bool reply = false;
Q_SIGNALS:
    void inviteChanged();
    void updateChanged();
    void replyChanged();
};

// A delegate that records what the inspector asks of it.
class RecordingInvitations : public QObject,
                             public WCLKInvitationProtocol,
                             public WTKDetailsViewDelegate,
                             public WTKControlValidationDelegate
{
    Q_OBJECT
public:
    QStringList calls;
    bool templates = false;
    bool allowEdit = true;
    QVariant me;

    bool enableInvitationTemplates() const override { return templates; }
    QObject *partStatusArrayController() const override { return nullptr; }
    void sendInvitationToAttendeesWithTemplate(const QString &name) override
    {
        calls << QStringLiteral("invite with ") + name;
    }
    void sendUpdateToAttendeesWithTemplate(const QString &name) override
    {
        calls << QStringLiteral("update with ") + name;
    }
    void sendInvitationToAttendees() override { calls << QStringLiteral("invite"); }
    void sendUpdateToAttendees() override { calls << QStringLiteral("update"); }
    void sendInvitationToAttendee(const QVariant &) override { calls << QStringLiteral("invite one"); }
    void sendStatusToOrganizerWithAttendee(const QVariant &attendee) override
    {
        calls << QStringLiteral("reply as ") + attendee.toString();
    }
    void sendStatusToOrganizerWithAttendeeWithTemplate(const QVariant &attendee, const QString &name) override
    {
        calls << QStringLiteral("reply as %1 with %2").arg(attendee.toString(), name);
    }
    QVariant meAsAttendee() const override { return me; }
    int numberOfAttendees() const override { return 0; }
    QString prettyPrintListOfAttendees() const override { return {}; }
    QStringList invitationTemplates() const override { return {QStringLiteral("Formal")}; }
    QStringList attendeeRepliesTemplates() const override { return {QStringLiteral("Short")}; }
    bool handlesMail = true;
    void myStatusActivated(int status) override { calls << QStringLiteral("my status %1").arg(status); }
    bool sendMailTo(const QString &address) override
    {
        if (handlesMail)
            calls << QStringLiteral("mail ") + address;
        return handlesMail;
    }

    bool shouldEditDetailsView(WTKDetailsView *) override { return allowEdit; }
    // The priority slider's question.
    bool control(QWidget *, const QVariant &value) override { return value.toInt() != 1; }
};

using Banner = WCLKDetailsRows::Banner;

bool shows(const WCLKDetailsView &view, Banner kind)
{
    return !view.banner(kind)->isHidden();
}

void clickBanner(WCLKDetailsView &view, Banner kind)
{
    QPushButton *button = view.banner(kind)->button();
    ASSERT_NE(button, nullptr);
    if (QMenu *menu = button->menu())
        menu->actions().constFirst()->trigger();
    else
        button->click();
}

// Takes the "mailto:" links the inspector opens.
class MailLinks : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

TEST(DetailsViewsTest, RowMapsGiveEachKeyItsControlInRowOrder)
{
    struct Case {
        const char *key;
        const char *kind;
    };
    const QList<Case> common = {
        {"summary", "WTKARTextField"},        {"ElementImage", "QLabel"},
        {"location", "WTKARTextField"},       {"dtstamp", "WTKARTextField"},
        {"isPrivate", "WTKCheckBoxButton"},   {"status", "WTKDetailsPopUpButton"},
        {"categories", "WTKDetailsPopUpButton"}, {"projects", "WTKARTextField"},
        {"ProjectEdited", "WTKDetailsPopUpButton"}, {"SourceSubscribe", "WTKARTextField"},
        {"type", "WTKARTextField"},           {"TypeEdited", "WTKDetailsPopUpButton"},
        {"url", "WTKRolloverValueButton"},    {"urleditable", "WTKARTextField"},
        {"recurrence", "WTKARTextField"},     {"RecurrenceLeft", "QLabel"},
        {"RecurrenceEdited", "WCLKRecurrenceRowView"}, {"RecurrenceDetached", "WTKARTextField"}, {"RecurrenceSource", "WTKARTextField"},
        {"organizer", "WTKRolloverValueButton"}, {"attendees", "WCLKAttendeesSetRowView"},
        {"note", "WTKARTextField"},
    };
    const QList<Case> taskOnly = {
        {"priority", "WCLKPrioritySlider"},   {"completedDate", "WTKLabelDateRowView"},
        {"percentComplete", "WTKARPercentTextField"}, {"dtstart", "WTKLabelDateRowView"},
        {"due", "WTKLabelDateRowView"},       {"WarningDue", "WTKRollOverButton"},
        {"alarms", "WCLKAlarmsTaskSetRowView"},
    };
    const QList<Case> eventOnly = {
        {"allDay", "WTKCheckBoxButton"},      {"dtstart", "WTKLabelDateTimeRowView"},
        {"dtend", "WTKLabelDateTimeRowView"},
        {"dtendTimezone", "WCLKTimeZoneSelectorView"}, {"alarms", "WCLKAlarmsSetRowView"},
    };
    WCLKDetailsView task;
    WCLKEventDetailsView event;
    for (auto [view, keys, own] : {std::tuple{&task, WCLKDetailsRows::taskKeys(), taskOnly},
                                   std::tuple{static_cast<WCLKDetailsView *>(&event),
                                              WCLKDetailsRows::eventKeys(), eventOnly}}) {
        EXPECT_EQ(view->viewsDictionary().size(), keys.size());
        for (const Case &c : common + own) {
            QWidget *control = view->viewForKey(QString::fromLatin1(c.key));
            ASSERT_NE(control, nullptr) << c.key;
            EXPECT_TRUE(control->inherits(c.kind)) << c.key << " is " << control->metaObject()->className();
        }
        // Each key's row comes at or after the row of the key before it.
        const QList<WTKRowView *> rows = view->detailsView()->rows();
        qsizetype previous = -1;
        for (const QString &key : keys) {
            const qsizetype at = rows.indexOf(static_cast<WTKRowView *>(view->rowForKey(key)));
            ASSERT_GE(at, 0) << qPrintable(key);
            EXPECT_GE(at, previous) << qPrintable(key);
            previous = at;
        }
    }
    EXPECT_EQ(event.viewForKey(QStringLiteral("priority")), nullptr);
    EXPECT_EQ(task.viewForKey(QStringLiteral("dtend")), nullptr);
}

TEST(DetailsViewsTest, BannersFollowTheirBindingsAndCallThePlainOrTemplateForm)
{
    InvitationFlags flags;
    RecordingInvitations delegate;
    WCLKDetailsView view;
    view.setDelegate(&delegate);
    view.bind(QStringLiteral("displaySendInvitation"), QVariant::fromValue<QObject *>(&flags),
              QStringLiteral("invite"));
    view.bind(QStringLiteral("displaySendUpdate"), QVariant::fromValue<QObject *>(&flags), QStringLiteral("update"));
    view.bind(QStringLiteral("displaySendStatus"), QVariant::fromValue<QObject *>(&flags), QStringLiteral("reply"));
    EXPECT_TRUE(view.visibleBanners().isEmpty());

    flags.setProperty("invite", true);
    EXPECT_TRUE(shows(view, Banner::SendInvitation));
    EXPECT_FALSE(shows(view, Banner::SendUpdate));
    clickBanner(view, Banner::SendInvitation);
    flags.setProperty("update", true);
    clickBanner(view, Banner::SendUpdate);
    EXPECT_EQ(delegate.calls, QStringList({"invite", "update"}));
    EXPECT_EQ(view.visibleBanners().size(), 2);

    // Templates: the invitation banner offers the names, the update banner
    // (none named) sends with the default.
    delegate.calls.clear();
    delegate.templates = true;
    view.refreshBanners();
    clickBanner(view, Banner::SendInvitation);
    clickBanner(view, Banner::SendUpdate);
    EXPECT_EQ(delegate.calls, QStringList({"invite with Formal", "update with "}));

    // The reply banner: without the user among the attendees, the
    // missing-attendee banner, which sends nothing.
    flags.setProperty("reply", true);
    EXPECT_TRUE(shows(view, Banner::MissingAttendee));
    EXPECT_FALSE(shows(view, Banner::SendStatus));
    EXPECT_EQ(view.banner(Banner::MissingAttendee)->button(), nullptr);
    delegate.me = QStringLiteral("me@example.org");
    view.refreshBanners();
    EXPECT_FALSE(shows(view, Banner::MissingAttendee));
    delegate.calls.clear();
    clickBanner(view, Banner::SendStatus);
    delegate.templates = false;
    view.refreshBanners();
    clickBanner(view, Banner::SendStatus);
    EXPECT_EQ(delegate.calls,
              QStringList({"reply as me@example.org with Short", "reply as me@example.org"}));

    view.disableDialogViews();
    EXPECT_TRUE(view.visibleBanners().isEmpty());
    view.enableDialogViews();
    EXPECT_EQ(view.visibleBanners().size(), 3);
    view.unbind(QStringLiteral("displaySendUpdate"));
    EXPECT_FALSE(shows(view, Banner::SendUpdate));
    flags.setProperty("update", true);
    EXPECT_FALSE(shows(view, Banner::SendUpdate));
}

TEST(DetailsViewsTest, QuickEditSetsAndClearsTheEditedObject)
{
    RecordingInvitations delegate;
    WCLKEventDetailsView view;
    view.setDelegate(&delegate);
    const QVariantMap shown{{QStringLiteral("summary"), QStringLiteral("Review")}};
    view.setObject(shown);
    view.quickEdit();
    EXPECT_TRUE(view.isEdited());
    EXPECT_TRUE(view.detailsView()->isEdited());
    EXPECT_EQ(view.editedObject(), QVariant(shown));
    view.quickEdit();
    EXPECT_FALSE(view.isEdited());
    EXPECT_FALSE(view.editedObject().isValid());

    // A refused edit leaves no edited object behind.
    delegate.allowEdit = false;
    view.quickEdit();
    EXPECT_FALSE(view.isEdited());
    EXPECT_FALSE(view.editedObject().isValid());

    // setEdited asks nobody.
    view.setEdited(true);
    EXPECT_TRUE(view.isEdited());
}

TEST(DetailsViewsTest, SetRowsArrangeTheirEntriesAndUnbindingEmptiesThem)
{
    const QDateTime base(QDate(2026, 3, 1), QTime(9, 0));
    const auto alarm = [&](int mode, const char *trigger, int minutesLater) {
        return QVariantMap{{kWBRKAlarmModeProperty, mode},
                           {kWBRKAlarmTriggerDurationProperty, QString::fromLatin1(trigger)},
                           {QStringLiteral("modificationDate"), base.addSecs(minutesLater * 60)}};
    };
    const QVariantMap container{
        {QStringLiteral("alarms"),
         QVariantList{alarm(10001, "-PT15M", 0), alarm(10003, "-PT1H", 30), alarm(10002, "-P1W", 10)}},
        {QStringLiteral("attendees"),
         QVariantList{QVariantMap{{kWBRKAttendeeCNProperty, QStringLiteral("Ann")},
                                  {kWBRKAttendeeEmailProperty, QStringLiteral("mailto:ann@example.org")},
                                  {kWBRKPartStatusProperty, 20019}},
                      QVariantMap{{kWBRKAttendeeEmailProperty, QStringLiteral("bob@example.org")}}}}};
    WCLKDetailsView task;
    WCLKEventDetailsView event;
    const auto entries = [](QWidget *row) {
        QStringList texts;
        for (WTKRowView *entry : static_cast<WTKSetRowView *>(row)->internalSubviews()) {
            auto *marker = static_cast<WTKLabelAndMarkerRowView *>(entry);
            texts << marker->label()->text() + QLatin1Char('|') + marker->valueField()->objectValue().toString();
        }
        return texts;
    };
    auto *taskAlarms = static_cast<WCLKElementSetRowView *>(task.viewForKey(kWBRKAlarmsProperty));
    auto *eventAlarms = static_cast<WCLKElementSetRowView *>(event.viewForKey(kWBRKAlarmsProperty));
    taskAlarms->bind(QStringLiteral("alarms"), container, QStringLiteral("alarms"));
    eventAlarms->bind(QStringLiteral("alarms"), container, QStringLiteral("alarms"));
    EXPECT_EQ(entries(taskAlarms), QStringList({"Email|1 hour(s) before", "Message|7 day(s) before",
                                                "Message & sound|15 minute(s) before"}));
    EXPECT_EQ(taskAlarms->oldMultivalues().constFirst().toMap().value(kWBRKAlarmModeProperty), 10003);
    // The event row keeps the bound order.
    EXPECT_EQ(entries(eventAlarms).constFirst(), QStringLiteral("Message & sound|15 minute(s) before"));

    auto *attendees = static_cast<WCLKAttendeesSetRowView *>(task.viewForKey(kWBRKAttendeesProperty));
    attendees->bind(QStringLiteral("attendees"), container, QStringLiteral("attendees"));
    EXPECT_EQ(entries(attendees), QStringList({"Accepted|Ann <ann@example.org>", "|bob@example.org"}));
    EXPECT_FALSE(attendees->titleView()->isHidden());

    taskAlarms->unbind(QStringLiteral("alarms"));
    attendees->unbind(QStringLiteral("attendees"));
    EXPECT_TRUE(taskAlarms->internalSubviews().isEmpty());
    EXPECT_TRUE(attendees->internalSubviews().isEmpty());
    EXPECT_TRUE(attendees->titleView()->isHidden());
}

TEST(DetailsViewsTest, AttendeeMenusSetRoleAndStatusAndSendMail)
{
    const QVariantMap ann{{kWBRKAttendeeCNProperty, QStringLiteral("Ann")},
                          {kWBRKAttendeeEmailProperty, QStringLiteral("mailto:ann@example.org")},
                          {kWBRKRoleProperty, int(WBRKRoleRequired)},
                          {kWBRKPartStatusProperty, int(WBRKPartStatusAccepted)}};
    const QVariantMap bob{{kWBRKAttendeeEmailProperty, QStringLiteral("bob@example.org")},
                          {kWBRKRoleProperty, int(WBRKRoleOptional)},
                          {kWBRKPartStatusProperty, int(WBRKPartStatusNeedsAction)}};
    WCLKWorkingCopy copy({{kWBRKAttendeesProperty, QVariantList{ann, bob}}});
    RecordingInvitations delegate;
    WCLKEventDetailsView view;
    view.setDelegate(&delegate);
    auto *attendees = static_cast<WCLKAttendeesSetRowView *>(view.viewForKey(kWBRKAttendeesProperty));
    attendees->bind(QStringLiteral("attendees"), QVariant::fromValue<QObject *>(&copy), kWBRKAttendeesProperty);
    const auto item = [](QMenu *menu, int code) -> QAction * {
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && action->data().toInt() == code)
                return action;
        }
        return nullptr;
    };
    const auto listed = [&copy] { return copy.valueForKey(kWBRKAttendeesProperty).toList(); };

    // Roles, then statuses, the attendee's own checked; read mode offers no change.
    std::unique_ptr<QMenu> menu(attendees->entryMenu(0));
    ASSERT_TRUE(menu);
    EXPECT_FALSE(attendees->entryMenu(2));
    ASSERT_TRUE(item(menu.get(), WBRKRoleChair) && item(menu.get(), WBRKPartStatusDeclined));
    EXPECT_TRUE(item(menu.get(), WBRKRoleRequired)->isChecked());
    EXPECT_TRUE(item(menu.get(), WBRKPartStatusAccepted)->isChecked());
    EXPECT_FALSE(item(menu.get(), WBRKRoleChair)->isChecked());
    EXPECT_FALSE(item(menu.get(), WBRKRoleChair)->isEnabled());
    EXPECT_LT(menu->actions().indexOf(item(menu.get(), WBRKRoleNonParticipant)),
              menu->actions().indexOf(item(menu.get(), WBRKPartStatusNeedsAction)));
    menu->resize(menu->sizeHint());
    const QImage picture = menu->grab().toImage();
    saveGalleryImage(QStringLiteral("calendar-attendee-menu"), picture);
    EXPECT_GT(picture.height(), 9 * 16) << "roles, statuses and Send Mail";

    // Edit mode: a choice changes that entry of the edited list only.
    attendees->setEdited(true);
    menu.reset(attendees->entryMenu(0));
    item(menu.get(), WBRKRoleChair)->trigger();
    ASSERT_EQ(listed().size(), 2);
    const QVariantMap changed = listed().at(0).toMap();
    EXPECT_EQ(changed.value(kWBRKRoleProperty).toInt(), int(WBRKRoleChair));
    EXPECT_EQ(changed.value(kWBRKAttendeeCNProperty), QStringLiteral("Ann"));
    EXPECT_EQ(changed.value(kWBRKPartStatusProperty).toInt(), int(WBRKPartStatusAccepted));
    EXPECT_EQ(listed().at(1), QVariant(bob));
    menu.reset(attendees->entryMenu(1));
    item(menu.get(), WBRKPartStatusTentative)->trigger();
    EXPECT_EQ(listed().at(1).toMap().value(kWBRKPartStatusProperty).toInt(), int(WBRKPartStatusTentative));
    EXPECT_TRUE(delegate.calls.isEmpty());

    // The user's own status goes to the delegate, in read mode too, and the list stays.
    attendees->setEdited(false);
    delegate.me = listed().at(1);
    view.refreshBanners();
    const QVariantList before = listed();
    menu.reset(attendees->entryMenu(1));
    ASSERT_TRUE(item(menu.get(), WBRKPartStatusAccepted)->isEnabled());
    EXPECT_FALSE(item(menu.get(), WBRKRoleChair)->isEnabled());
    item(menu.get(), WBRKPartStatusAccepted)->trigger();
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("my status %1").arg(int(WBRKPartStatusAccepted))});
    EXPECT_EQ(listed(), before);

    // Mail: the entry's and the organizer's address, through the delegate.
    delegate.calls.clear();
    menu.reset(attendees->entryMenu(0));
    menu->actions().constLast()->trigger();
    view.setObject(QVariantMap{{kWBRKOrganizerProperty, QStringLiteral("MAILTO:org@example.org")}});
    EXPECT_EQ(view.organizerAddress(), QStringLiteral("org@example.org"));
    Q_EMIT static_cast<QAbstractButton *>(view.viewForKey(kWBRKOrganizerProperty))->clicked();
    EXPECT_EQ(delegate.calls, (QStringList{"mail ann@example.org", "mail org@example.org"}));
    // A text that is no mailbox is never handed on.
    for (const char *bad : {"ann@example.org\nBcc: eve@example.org", "ann", "a@b.org?body=x", ""})
        EXPECT_FALSE(view.sendMailTo(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(delegate.calls.size(), 2);
    // A delegate that does not send mail: a mailto: message.
    delegate.handlesMail = false;
    MailLinks links;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &links, "open");
    EXPECT_TRUE(view.sendMailTo(QStringLiteral("Ann <ann@example.org>")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    EXPECT_EQ(links.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:ann@example.org"))});
}

TEST(DetailsViewsTest, PrioritySliderOffersChangesToItsDelegate)
{
    RecordingInvitations delegate;
    WCLKDetailsView task;
    auto *slider = static_cast<WCLKPrioritySlider *>(task.viewForKey(kWBRKPriorityProperty));
    auto *row = static_cast<WCLKPriorityRowView *>(task.rowForKey(kWBRKPriorityProperty));
    slider->setDelegate(&delegate);
    // Records keep stars: each count shows as itself, anything else as none.
    const std::pair<int, int> shown[] = {{0, 0}, {1, 1}, {4, 4}, {5, 5}, {7, 0}, {-1, 0}};
    for (const auto &[stored, stars] : shown) {
        slider->setPriority(stored);
        EXPECT_EQ(slider->value(), stars) << stored;
        EXPECT_EQ(slider->priority(), stars) << stored;
    }
    slider->setPriority(3);
    EXPECT_EQ(row->priorityTextField()->text(), QStringLiteral("Normal Priority"));
    QList<int> announced;
    QObject::connect(slider, &WCLKPrioritySlider::priorityChanged, [&](int p) { announced << p; });
    slider->setValue(4); // the user moves to four stars
    slider->setValue(1); // one star, which the delegate refuses
    EXPECT_EQ(announced, QList<int>({4}));
    EXPECT_EQ(slider->priority(), 4);
    EXPECT_EQ(row->priorityTextField()->text(), QStringLiteral("High Priority"));
    // Only edit mode lets the user move it.
    EXPECT_FALSE(slider->isEnabled());
    task.setEdited(true);
    EXPECT_TRUE(slider->isEnabled());
}

TEST(DetailsViewsTest, UrlRowsOpenOnlyWebAndMailLinks)
{
    const QList<std::pair<const char *, bool>> cases = {
        {"https://example.org/agenda", true}, {"http://example.org", true},
        {"mailto:ann@example.org", true},     {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},            {"javascript:alert(1)", false},
        {"smb://host/share", false},          {"example.org", false},
        {"http:///nohost", false},            {"", false},
    };
    for (const auto &[text, openable] : cases)
        EXPECT_EQ(WCLKDetailsAccessors::openableLink(QString::fromLatin1(text)).isValid(), openable) << text;
}

TEST(DetailsViewsTest, RendersReadEditAndBanners)
{
    InvitationFlags flags;
    RecordingInvitations delegate;
    const auto fill = [](WCLKDetailsView &view, const char *title) {
        static_cast<WTKARTextField *>(view.viewForKey(kWBRKSummaryProperty))->setObjectValue(QString::fromLatin1(title));
        static_cast<WTKARTextField *>(view.viewForKey(kWBRKLocationProperty))->setObjectValue(QStringLiteral("Room 4"));
        static_cast<WTKARTextField *>(view.viewForKey(kWBRKNoteProperty))->setObjectValue(QStringLiteral("Bring the figures."));
        view.detailsView()->adjustSubviews();
    };
    WCLKDetailsView task(QSize(280, 360));
    fill(task, "Quarterly report");
    WCLKEventDetailsView event(QSize(280, 360));
    fill(event, "Team meeting");
    const QImage taskRead = galleryGrab(task);
    event.setDelegate(&delegate);
    event.setEdited(true);
    auto *recurrence = static_cast<WCLKRecurrenceRowView *>(event.viewForKey(QStringLiteral("RecurrenceEdited")));
    recurrence->setRule(QStringLiteral("FREQ=WEEKLY;INTERVAL=2;COUNT=6;BYDAY=MO,TH"));
    EXPECT_EQ(recurrence->height(), 3 * 22 + 4);
    event.scrollView()->ensureWidgetVisible(recurrence);
    const QImage eventEdit = galleryGrab(event);
    recurrence->setRule(QString());
    EXPECT_EQ(recurrence->height(), 22 + 4);
    event.setEdited(false);
    event.bind(QStringLiteral("displaySendUpdate"), QVariant::fromValue<QObject *>(&flags), QStringLiteral("update"));
    event.bind(QStringLiteral("displaySendStatus"), QVariant::fromValue<QObject *>(&flags), QStringLiteral("reply"));
    flags.setProperty("update", true);
    flags.setProperty("reply", true);
    const QImage banners = galleryGrab(event);
    ASSERT_TRUE(saveGalleryImage("calendar-inspectors", galleryRow({taskRead, eventEdit, banners})));

    // The banners are the bottom bands: update above, missing attendee last.
    EXPECT_EQ(banners.pixelColor(4, banners.height() - 4), QColor(250, 226, 222));
    EXPECT_EQ(banners.pixelColor(4, banners.height() - WCLKInvitationBanner::kHeight - 4), QColor(255, 246, 206));
    EXPECT_NE(taskRead.pixelColor(4, taskRead.height() - 4), QColor(250, 226, 222));
    // The type picture sits left of the title.
    auto *image = static_cast<QLabel *>(task.viewForKey(QStringLiteral("ElementImage")));
    const QPoint centre = image->mapTo(&task, image->rect().center());
    EXPECT_NE(taskRead.pixelColor(centre), QColor(Qt::white));
}

#include "DetailsViewsTest.moc"
