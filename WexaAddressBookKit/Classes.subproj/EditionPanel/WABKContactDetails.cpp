#include "WABKContactDetails.h"

#include "WABKStrings.h"
#include "WCKPerson.h"
#include "WFKDateFormatter.h"
#include "platform/addressbook/ABGlobals.h"

#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

using namespace platform;

WABK_REGISTER_EDITION_PAGE(WABKEditionSlot::Note, WABKContactDetails)

namespace {

// The time-stamp button's picture: a small clock face on a tag.
QIcon stampIcon()
{
    QPixmap pixmap(22, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(110, 110, 110));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    painter.drawLine(QPointF(8, 8), QPointF(8, 4));
    painter.drawLine(QPointF(8, 8), QPointF(11, 9));
    painter.setBrush(QColor(110, 110, 110));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF({QPointF(16, 6), QPointF(21, 6), QPointF(18.5, 10)}));
    return QIcon(pixmap);
}

} // namespace

WABKContactDetails::WABKContactDetails(QObject *parent) : WABKEditionPage(parent) {}

WABKContactDetails::~WABKContactDetails()
{
    delete m_view.data();
}

QWidget *WABKContactDetails::contactItemView()
{
    if (!m_view)
        buildView();
    return m_view;
}

void WABKContactDetails::buildView()
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("WABKContactDetails"));
    auto *column = new QVBoxLayout(m_view);
    column->setContentsMargins(8, 8, 8, 8);
    m_note = new QPlainTextEdit(m_view);
    m_note->setObjectName(QStringLiteral("noteTextView"));
    m_note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_note, 1);
    m_stampButton = new QToolButton(m_view);
    m_stampButton->setObjectName(QStringLiteral("stampPopupButton"));
    m_stampButton->setIcon(stampIcon());
    m_stampButton->setToolTip(WABKLocalized(QStringLiteral("Insert the date")));
    m_stampButton->setPopupMode(QToolButton::InstantPopup);
    m_stampMenu = new QMenu(m_stampButton);
    m_stampButton->setMenu(m_stampMenu);
    column->addWidget(m_stampButton, 0, Qt::AlignLeft);
    connect(m_stampMenu, &QMenu::aboutToShow, this, [this] { rebuildStampMenu(QDateTime::currentDateTime()); });
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            markEdited();
    });
    if (m_hasDetails) {
        m_loading = true;
        m_note->setPlainText(m_details);
        m_loading = false;
    }
}

QIcon WABKContactDetails::contactItemImage() const
{
    return stampIcon();
}

void WABKContactDetails::loadFromContact(const WCKPerson &contact)
{
    QString name;
    for (const QString &property : {kABFirstNameProperty, kABLastNameProperty}) {
        const QString part = contact.valueForProperty(property).toString();
        if (part.isEmpty())
            continue;
        if (!name.isEmpty())
            name += QLatin1Char(' ');
        name += part;
    }
    if (name.isEmpty())
        name = WABKLocalized(QStringLiteral("Somebody"));
    m_title = WABKLocalized(QStringLiteral("%@'s details")).replace(QStringLiteral("%@"), name);

    const QVariant note = contact.valueForProperty(kABNoteProperty);
    m_hasDetails = note.isValid();
    m_details = note.toString();
    if (m_view && m_hasDetails) {
        m_loading = true;
        m_note->setPlainText(m_details);
        m_loading = false;
    }
}

void WABKContactDetails::saveToContact(WCKPerson &contact)
{
    if (!m_view)
        return; // never shown: the note stays as it is
    const QString text = m_note->toPlainText();
    if (text.isEmpty())
        contact.removeValueForProperty(kABNoteProperty);
    else
        contact.setValueForProperty(text, kABNoteProperty);
}

void WABKContactDetails::cleanInterface()
{
    if (m_note)
        m_note->clear();
}

void WABKContactDetails::activateFirstResponder()
{
    if (m_note)
        m_note->setFocus();
}

QStringList WABKContactDetails::stampTitles(const QDateTime &now)
{
    // The shared formatters write in the system time zone for the stamp,
    // then go back to the program's default one.
    const std::array<WFKDateFormatter *, 5> formatters{
        WFKDateFormatter::noTimeAndShortDateFormatter(), WFKDateFormatter::noTimeAndLongDateFormatter(),
        WFKDateFormatter::shortTimeAndShortDateFormatter(), WFKDateFormatter::shortTimeAndLongDateFormatter(),
        WFKDateFormatter::longTimeAndLongDateFormatter()};
    QStringList titles;
    for (WFKDateFormatter *formatter : formatters) {
        formatter->setTimeZone(QTimeZone::systemTimeZone());
        titles << formatter->stringFromDate(now);
    }
    WFKDateFormatter::resetDateFormatterDefaultTimeZone();
    titles.insert(2, QString());
    return titles;
}

void WABKContactDetails::rebuildStampMenu(const QDateTime &now)
{
    m_stampMenu->clear();
    for (const QString &title : stampTitles(now)) {
        if (title.isEmpty())
            m_stampMenu->addSeparator();
        else
            m_stampMenu->addAction(title, this, [this, title] { insertStamp(title); });
    }
}

void WABKContactDetails::insertStamp(const QString &stamp)
{
    contactItemView();
    m_note->setFocus();
    m_note->insertPlainText(stamp + QLatin1Char(' '));
}
