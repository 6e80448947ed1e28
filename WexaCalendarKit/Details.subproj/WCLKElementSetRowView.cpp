#include "WCLKElementSetRowView.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarLabels.h"
#include "WBRKRecurrenceDescription.h"
#include "WTKARTextField.h"
#include "WTKDetailsView.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/ui/Binder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>

#include <algorithm>

WCLKElementSetRowView::WCLKElementSetRowView(const QRect &frame, QWidget *parent)
    : WTKSetRowView(frame, parent)
{
}

void WCLKElementSetRowView::bind(const QString &binding, const QVariant &container, const QString &keyPath)
{
    if (binding != bindingName()) {
        WTKSetRowView::bind(binding, container, keyPath);
        return;
    }
    m_boundContainer = container;
    m_boundKeyPath = keyPath;
    platform::Binder::Options options;
    options.readOnly = true;
    platform::Binder::bind(this, bindingName().toLatin1().constData(), container, keyPath, options);
}

void WCLKElementSetRowView::unbind(const QString &binding)
{
    if (binding != bindingName()) {
        WTKSetRowView::unbind(binding);
        return;
    }
    platform::Binder::unbind(this, bindingName().toLatin1().constData());
    m_boundContainer = QVariant();
    m_boundKeyPath.clear();
    setOldMultivalues({});
    removeGeneratedRows();
    if (titleView())
        titleView()->hide();
    if (auto *inspector = qobject_cast<WTKDetailsView *>(parentWidget()))
        inspector->adjustSubviews();
}

void WCLKElementSetRowView::setEdited(bool flag)
{
    m_edited = flag;
}

bool WCLKElementSetRowView::addElement(const QVariant &element)
{
    if (!mayChange() || m_boundKeyPath.isEmpty())
        return false;
    QVariantList list = platform::valueForKeyPath(m_boundContainer, m_boundKeyPath).toList();
    list.append(element);
    return platform::setValueForKey(m_boundContainer, list, m_boundKeyPath);
}

bool WCLKElementSetRowView::removeElementAt(int index)
{
    const QVariantList shown = oldMultivalues();
    if (!mayChange() || m_boundKeyPath.isEmpty() || index < 0 || index >= shown.size())
        return false;
    QVariantList list = platform::valueForKeyPath(m_boundContainer, m_boundKeyPath).toList();
    if (!list.removeOne(shown.at(index)))
        return false;
    return platform::setValueForKey(m_boundContainer, list, m_boundKeyPath);
}

bool WCLKElementSetRowView::replaceElementAt(int index, const QVariant &element)
{
    const QVariantList shown = oldMultivalues();
    if (!mayChange() || m_boundKeyPath.isEmpty() || index < 0 || index >= shown.size())
        return false;
    QVariantList list = platform::valueForKeyPath(m_boundContainer, m_boundKeyPath).toList();
    const qsizetype at = list.indexOf(shown.at(index));
    if (at < 0)
        return false;
    list[at] = element;
    return platform::setValueForKey(m_boundContainer, list, m_boundKeyPath);
}

void WCLKElementSetRowView::setElements(const QVariantList &elements)
{
    setOldMultivalues(arranged(elements));
    refreshView();
}

void WCLKElementSetRowView::buildRollOverRows()
{
    removeGeneratedRows();
    const QVariantList elements = oldMultivalues();
    for (const QVariant &element : elements) {
        auto *row = new WTKLabelAndMarkerRowView(QRect(0, 0, width(), 20));
        row->label()->setText(entryLabel(element));
        row->valueField()->setObjectValue(entryValue(element));
        // In edit mode the marker removes the entry.
        const int index = int(internalSubviews().size());
        connect(row->markerButton(), &QAbstractButton::clicked, this, [this, index] { removeElementAt(index); });
        entryRowMade(row, index);
        insertGeneratedRow(row);
    }
    if (titleView())
        titleView()->setHidden(elements.isEmpty());
    if (auto *inspector = qobject_cast<WTKDetailsView *>(parentWidget())) {
        for (WTKRowView *row : internalSubviews())
            row->setMaxWidth(inspector->width());
        inspector->adjustSubviews();
    }
}

QString WCLKAttendeesSetRowView::entryLabel(const QVariant &attendee) const
{
    const QVariant status = platform::valueForKey(attendee, kWBRKPartStatusProperty);
    return status.isValid() && !status.isNull() ? WBRKLocalizedPropertyOrLabel(status.toInt()) : QString();
}

QString WCLKAttendeesSetRowView::entryValue(const QVariant &attendee) const
{
    const QString name = platform::valueForKey(attendee, kWBRKAttendeeCNProperty).toString();
    QString email = platform::valueForKey(attendee, kWBRKAttendeeEmailProperty).toString();
    if (email.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        email = email.mid(7);
    if (name.isEmpty())
        return email;
    if (email.isEmpty())
        return name;
    return QStringLiteral("%1 <%2>").arg(name, email);
}

bool WCLKAttendeesSetRowView::addAttendee(const QString &typed)
{
    const std::optional<WCLKTypedAttendee> attendee = WCLKTypedAttendee::parse(typed);
    if (!attendee)
        return false;
    return addElement(QVariantMap{{kWBRKAttendeeCNProperty, attendee->name},
                                  {kWBRKAttendeeEmailProperty, attendee->email},
                                  {kWBRKPartStatusProperty, int(WBRKPartStatusNeedsAction)},
                                  {kWBRKRoleProperty, int(WBRKRoleRequired)},
                                  {QStringLiteral("modificationDate"), QDateTime::currentDateTimeUtc()}});
}

QVariantMap WCLKAttendeesSetRowView::changedAttendee(const QVariant &attendee, const QString &key, const QVariant &value)
{
    QVariantMap values = attendee.toMap();
    if (values.isEmpty()) {
        for (const QString &k : {kWBRKAttendeeCNProperty, kWBRKAttendeeEmailProperty, kWBRKRoleProperty,
                                 kWBRKPartStatusProperty, QStringLiteral("rsvp"), QStringLiteral("uid")}) {
            const QVariant v = platform::valueForKey(attendee, k);
            if (v.isValid() && !v.isNull())
                values.insert(k, v);
        }
    }
    values.insert(key, value);
    values.insert(QStringLiteral("modificationDate"), QDateTime::currentDateTimeUtc());
    return values;
}

QVariantList WCLKAttendeesSetRowView::choices(QObject *controller, bool roles) const
{
    // The controller's arranged entries, else the calendar's own lists.
    const QVariantList arranged = controller ? platform::valueForKey(QVariant::fromValue(controller),
                                                                     QStringLiteral("arrangedObjects")).toList()
                                             : QVariantList();
    if (!arranged.isEmpty())
        return arranged;
    QVariantList codes;
    if (roles) {
        for (int code : {WBRKRoleChair, WBRKRoleRequired, WBRKRoleOptional, WBRKRoleNonParticipant})
            codes.append(QVariantMap{{QStringLiteral("value"), code},
                                     {QStringLiteral("displayValue"), WBRKLocalizedPropertyOrLabel(code)}});
    } else {
        for (int code : {WBRKPartStatusNeedsAction, WBRKPartStatusAccepted, WBRKPartStatusDeclined,
                         WBRKPartStatusTentative, WBRKPartStatusDelegated})
            codes.append(QVariantMap{{QStringLiteral("value"), code},
                                     {QStringLiteral("displayValue"), WBRKLocalizedPropertyOrLabel(code)}});
    }
    return codes;
}

QMenu *WCLKAttendeesSetRowView::entryMenu(int index, QWidget *parent)
{
    const QVariantList shown = oldMultivalues();
    if (index < 0 || index >= shown.size())
        return nullptr;
    const QVariant attendee = shown.at(index);
    const bool isMe = m_me.isValid() && !m_me.isNull() && m_me == attendee;
    auto *menu = new QMenu(parent);
    const auto section = [&](const QString &key, QObject *controller, bool roles) {
        const int current = platform::valueForKey(attendee, key).toInt();
        for (const QVariant &choice : choices(controller, roles)) {
            const QVariantMap entry = choice.toMap();
            const int code = entry.value(QStringLiteral("value")).toInt();
            QAction *item = menu->addAction(entry.value(QStringLiteral("displayValue")).toString());
            item->setCheckable(true);
            item->setChecked(code == current);
            item->setData(code);
            // The user's own status answers the invitation, edited or not.
            const bool mine = !roles && isMe;
            item->setEnabled(mine || mayChange());
            connect(item, &QAction::triggered, this, [this, index, attendee, key, code, mine] {
                if (mine)
                    Q_EMIT myStatusChosen(code);
                else
                    replaceElementAt(index, changedAttendee(attendee, key, code));
            });
        }
    };
    section(kWBRKRoleProperty, m_roles, true);
    menu->addSeparator();
    section(kWBRKPartStatusProperty, m_partStatuses, false);
    menu->addSeparator();
    QString address = platform::valueForKey(attendee, kWBRKAttendeeEmailProperty).toString();
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7);
    QAction *mail = menu->addAction(platform::localizedString(QStringLiteral("Send Mail"), QStringLiteral("WCLKStrings")));
    mail->setEnabled(!address.isEmpty());
    connect(mail, &QAction::triggered, this, [this, address] { Q_EMIT sendMailRequested(address); });
    // While an invitation or an update is due, one attendee at a time can
    // be sent it; an entry being edited is no stored attendee.
    if (m_invitesEach && !isMe && !mayChange() && attendee.value<QObject *>()) {
        QAction *invite = menu->addAction(
            platform::localizedString(QStringLiteral("Send Invitation"), QStringLiteral("WCLKStrings")));
        connect(invite, &QAction::triggered, this, [this, attendee] { Q_EMIT sendInvitationRequested(attendee); });
    }
    return menu;
}

void WCLKAttendeesSetRowView::entryRowMade(WTKLabelAndMarkerRowView *row, int index)
{
    row->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(row, &QWidget::customContextMenuRequested, this, [this, row, index](const QPoint &at) {
        QMenu *menu = entryMenu(index, row);
        if (!menu)
            return;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(row->mapToGlobal(at));
    });
}

void WCLKAttendeesSetRowView::createRowViewFromRowView(WTKSectionEnhancedRowView *)
{
    if (!mayChange())
        return;
    bool ok = false;
    const QString typed = QInputDialog::getText(window(), QString(),
                                                platform::localizedString(QStringLiteral("Attendee address:"),
                                                                          QStringLiteral("WCLKStrings")),
                                                QLineEdit::Normal, QString(), &ok);
    if (ok && !addAttendee(typed))
        QApplication::beep();
}

std::optional<WCLKTypedAttendee> WCLKTypedAttendee::parse(const QString &text)
{
    static const QRegularExpression mailbox(
        QStringLiteral("\\A[A-Za-z0-9!#$%&'*+/=?^_`{|}~.-]{1,64}@[A-Za-z0-9-]{1,63}(\\.[A-Za-z0-9-]{1,63})+\\z"));
    QString name;
    QString address = text.trimmed();
    const qsizetype open = address.lastIndexOf(QLatin1Char('<'));
    if (open >= 0) {
        if (!address.endsWith(QLatin1Char('>')))
            return std::nullopt;
        name = address.left(open).trimmed();
        address = address.mid(open + 1, address.size() - open - 2).trimmed();
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2);
    }
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return std::nullopt;
    }
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7);
    if (!mailbox.match(address).hasMatch() || address.contains(QLatin1String("..")))
        return std::nullopt;
    return WCLKTypedAttendee{name, address};
}

bool WCLKAlarmsSetRowView::addAlarm()
{
    return addElement(QVariantMap{{kWBRKAlarmModeProperty, int(WBRKAlarmModeDisplay)},
                                  {kWBRKAlarmTriggerDurationProperty, QStringLiteral("-PT15M")},
                                  {QStringLiteral("modificationDate"), QDateTime::currentDateTimeUtc()}});
}

QString WCLKAlarmsSetRowView::entryLabel(const QVariant &alarm) const
{
    return WBRKLocalizedAlarmMode(platform::valueForKey(alarm, kWBRKAlarmModeProperty).toInt());
}

QString WCLKAlarmsSetRowView::entryValue(const QVariant &alarm) const
{
    const QVariant duration = platform::valueForKey(alarm, kWBRKAlarmTriggerDurationProperty);
    if (!duration.toString().isEmpty())
        return WBRKRecurrenceDescription::prettyPrintAlarmTriggerDuration(duration.toString());
    const QDateTime at = platform::valueForKey(alarm, kWBRKAlarmTriggerDateTimeProperty).toDateTime();
    return at.isValid() ? QLocale().toString(at, QLocale::ShortFormat) : QString();
}

QVariantList WCLKAlarmsTaskSetRowView::arranged(const QVariantList &alarms) const
{
    QVariantList sorted = alarms;
    const auto modified = [](const QVariant &alarm) {
        return platform::valueForKey(alarm, QStringLiteral("modificationDate")).toDateTime();
    };
    // Stable: alarms changed at the same moment keep their bound order. An
    // alarm without a date goes last.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QVariant &a, const QVariant &b) {
        const QDateTime da = modified(a), db = modified(b);
        if (da.isValid() != db.isValid())
            return da.isValid();
        return da > db;
    });
    return sorted;
}
