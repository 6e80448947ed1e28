#include "WABInvitationListModel.h"

#include "WABEventInvitationRows.h"
#include "WABInvitationImages.h"
#include "WABInvitationRowDelegate.h"
#include "WABListDisplay.h"

#include "WBRKCalendarElement.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"

#include <QCoreApplication>
#include <QImage>

WABInvitationListModel::WABInvitationListModel(Rows rows, Form form, QObject *parent)
    : QAbstractTableModel(parent),
      m_rows(std::move(rows)),
      m_form(form),
      m_identity([] { return WABUserIdentity::fromMeCard(); }),
      m_contactName([](const QString &uniqueId) {
          WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
          const auto person = book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(uniqueId)) : nullptr;
          return person ? person->displayName() : QString();
      })
{
    Q_ASSERT(m_rows.headline && m_rows.secondLine && m_rows.imageName);
}

void WABInvitationListModel::setElements(const QList<WBRKCalendarElement *> &elements)
{
    beginResetModel();
    m_me = m_identity ? m_identity() : WABUserIdentity{};
    m_elements.clear();
    for (WBRKCalendarElement *element : elements)
        m_elements << element;
    endResetModel();
}

QList<WBRKCalendarElement *> WABInvitationListModel::elements() const
{
    QList<WBRKCalendarElement *> list;
    for (const QPointer<WBRKCalendarElement> &element : m_elements)
        if (element)
            list << element;
    return list;
}

WBRKCalendarElement *WABInvitationListModel::elementAt(int row) const
{
    return row >= 0 && row < m_elements.size() ? m_elements.at(row).data() : nullptr;
}

void WABInvitationListModel::setUserIdentity(std::function<WABUserIdentity()> identity)
{
    m_identity = std::move(identity);
    refreshUserIdentity();
}

void WABInvitationListModel::refreshUserIdentity()
{
    m_me = m_identity ? m_identity() : WABUserIdentity{};
    if (!m_elements.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_elements.size()) - 1, 0), {Qt::DecorationRole});
}

void WABInvitationListModel::setContactName(ContactName contactName)
{
    m_contactName = std::move(contactName);
}

void WABInvitationListModel::setStampWidth(int width)
{
    if (width == m_stampWidth)
        return;
    m_stampWidth = width;
    if (!m_elements.isEmpty() && columnCount() > 1)
        emit dataChanged(index(0, 1), index(int(m_elements.size()) - 1, 1));
}

int WABInvitationListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_elements.size());
}

int WABInvitationListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : (m_form == Form::InvitationsTab ? 2 : 1);
}

QVariant WABInvitationListModel::data(const QModelIndex &index, int role) const
{
    const WBRKCalendarElement *element = elementAt(index.row());
    if (!element || element->isDeleted())
        return {};
    if (role == ElementRole)
        return QVariant::fromValue<QObject *>(const_cast<WBRKCalendarElement *>(element));
    if (index.column() == 1) {
        // The date at the column's width, its time (from 105 points) as the
        // second line; the text is both lines.
        if (role != Qt::DisplayRole && role != WABInvitationRowDelegate::SecondLineRole)
            return {};
        const WABListCellLook stamp = dateCellLook(element->dtstamp(), m_stampWidth, QDateTime::currentDateTime());
        if (role == WABInvitationRowDelegate::SecondLineRole)
            return stamp.secondPart;
        return stamp.secondPart.isEmpty() ? stamp.mainTitle : stamp.mainTitle + QLatin1Char('\n') + stamp.secondPart;
    }
    const QString headline = m_rows.headline(element, m_contactName);
    const QString summary = m_rows.secondLine(element);
    const bool pending = m_form == Form::PendingList;
    switch (role) {
    case Qt::DisplayRole:
        return pending ? summary : headline;
    case WABInvitationRowDelegate::SecondLineRole:
        return pending ? headline : summary;
    case Qt::ToolTipRole:
        return pending ? QVariant() : QVariant(headline + QLatin1Char('\n') + summary);
    case Qt::DecorationRole: {
        const QString name = m_rows.imageName(element, m_me);
        return name.isEmpty() ? QVariant() : QVariant(WABInvitationImages::image(name));
    }
    default:
        return {};
    }
}

QVariant WABInvitationListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (m_form == Form::PendingList)
        return {};
    return section == 0 ? QCoreApplication::translate(m_rows.stringsContext, "Invitation")
                        : QCoreApplication::translate(m_rows.stringsContext, "Date");
}
