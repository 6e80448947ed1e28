#include "WABEventInvitationListModel.h"

#include "WABEventInvitationRows.h"
#include "WABInvitationImages.h"
#include "WABInvitationRowDelegate.h"

#include "WBRKEvent.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"

#include <QCoreApplication>
#include <QImage>

WABEventInvitationListModel::WABEventInvitationListModel(Form form, QObject *parent)
    : QAbstractTableModel(parent),
      m_form(form),
      m_identity([] { return WABUserIdentity::fromMeCard(); }),
      m_contactName([](const QString &uniqueId) {
          WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
          const auto person = book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(uniqueId)) : nullptr;
          return person ? person->displayName() : QString();
      })
{
}

void WABEventInvitationListModel::setEvents(const QList<WBRKEvent *> &events)
{
    beginResetModel();
    m_me = m_identity ? m_identity() : WABUserIdentity{};
    m_events.clear();
    for (WBRKEvent *event : events)
        m_events << event;
    endResetModel();
}

QList<WBRKEvent *> WABEventInvitationListModel::events() const
{
    QList<WBRKEvent *> list;
    for (const QPointer<WBRKEvent> &event : m_events)
        if (event)
            list << event;
    return list;
}

WBRKEvent *WABEventInvitationListModel::eventAt(int row) const
{
    return row >= 0 && row < m_events.size() ? m_events.at(row).data() : nullptr;
}

void WABEventInvitationListModel::setUserIdentity(std::function<WABUserIdentity()> identity)
{
    m_identity = std::move(identity);
}

void WABEventInvitationListModel::setContactName(std::function<QString(const QString &)> contactName)
{
    m_contactName = std::move(contactName);
}

void WABEventInvitationListModel::setStampWidth(int width)
{
    if (width == m_stampWidth)
        return;
    m_stampWidth = width;
    if (!m_events.isEmpty() && columnCount() > 1)
        emit dataChanged(index(0, 1), index(int(m_events.size()) - 1, 1));
}

int WABEventInvitationListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_events.size());
}

int WABEventInvitationListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : (m_form == Form::InvitationsTab ? 2 : 1);
}

QVariant WABEventInvitationListModel::data(const QModelIndex &index, int role) const
{
    const WBRKEvent *event = eventAt(index.row());
    if (!event || event->isDeleted())
        return {};
    if (role == EventRole)
        return QVariant::fromValue<QObject *>(const_cast<WBRKEvent *>(event));
    if (index.column() == 1) {
        const WABEventInvitationRows::StampText stamp = WABEventInvitationRows::stampText(event->dtstamp(), m_stampWidth);
        if (role == Qt::DisplayRole)
            return stamp.time.isEmpty() ? stamp.date : stamp.date + QStringLiteral("  ") + stamp.time;
        return {};
    }
    const QString headline = WABEventInvitationRows::headline(event, m_contactName);
    const QString summary = WABEventInvitationRows::secondLine(event);
    const bool pending = m_form == Form::PendingList;
    switch (role) {
    case Qt::DisplayRole:
        return pending ? summary : headline;
    case WABInvitationRowDelegate::SecondLineRole:
        return pending ? headline : summary;
    case Qt::ToolTipRole:
        return pending ? QVariant() : QVariant(headline + QLatin1Char('\n') + summary);
    case Qt::DecorationRole: {
        const QString name = WABEventInvitationRows::imageName(event, m_me);
        return name.isEmpty() ? QVariant() : QVariant(WABInvitationImages::image(name));
    }
    default:
        return {};
    }
}

QVariant WABEventInvitationListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (m_form == Form::PendingList)
        return {};
    return section == 0 ? QCoreApplication::translate("EventInvitStrings", "Invitation")
                        : QCoreApplication::translate("EventInvitStrings", "Date");
}
