#include "WABKContactDetails.h"

#include "WABKStrings.h"
#include "WCKPerson.h"
#include "WFKTimeStamps.h"
#include "WTKPopUpButton.h"
#include "platform/addressbook/ABGlobals.h"

#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace platform;

WABK_REGISTER_EDITION_PAGE(WABKEditionSlot::Note, WABKContactDetails)

namespace {

// The time-stamp button's pictures: a small clock face beside the pull-down
// arrow; darker while pressed.
QImage stampImage(bool pressed)
{
    QImage image(22, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = pressed ? QColor(60, 60, 60) : QColor(110, 110, 110);
    painter.setPen(ink);
    painter.setBrush(pressed ? QColor(200, 200, 200) : QColor(250, 250, 250));
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    painter.drawLine(QPointF(8, 8), QPointF(8, 4));
    painter.drawLine(QPointF(8, 8), QPointF(11, 9));
    painter.setBrush(ink);
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF({QPointF(16, 6), QPointF(21, 6), QPointF(18.5, 10)}));
    return image;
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
    // A pull-down: its menu's first item is the button's title, not shown.
    m_stampButton = new WTKPopUpButton(m_view);
    m_stampButton->setObjectName(QStringLiteral("stampPopupButton"));
    m_stampButton->setPullsDown(true);
    m_stampButton->setLocalImage(stampImage(false));
    m_stampButton->setAlternateLocalImage(stampImage(true));
    m_stampButton->setFixedSize(26, 20);
    m_stampButton->setToolTip(WABKLocalized(QStringLiteral("Insert the date")));
    m_stampMenu = m_stampButton->menu();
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
    return QIcon(QPixmap::fromImage(stampImage(false)));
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
    // The view shows the loaded contact's note, empty when it has none: a
    // note left from the contact loaded before would be saved into this one.
    if (m_view) {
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
    return WFKTimeStamps::titles(now);
}

void WABKContactDetails::rebuildStampMenu(const QDateTime &now)
{
    m_stampMenu->clear();
    // The first separator stands for the pull-down's title item.
    m_stampMenu->addSeparator();
    m_stampMenu->addSeparator();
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
