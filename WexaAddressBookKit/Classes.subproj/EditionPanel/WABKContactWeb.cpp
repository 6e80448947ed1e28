#include "WABKContactWeb.h"

#include "WABKEditionLogic.h"
#include "WABKExternalActions.h"
#include "WABKStrings.h"
#include "WCKPerson.h"
#include "WTKCompletionTextField.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace platform;




namespace {

// The field's button: a small globe.
QImage globeImage()
{
    QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 110, 180), 1.2));
    painter.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    painter.drawEllipse(QRectF(4.5, 1.5, 5, 11));
    painter.drawLine(QPointF(1.5, 7), QPointF(12.5, 7));
    return image;
}

} // namespace

WABKContactWeb::WABKContactWeb(QObject *parent) : WABKEditionPage(parent) {}

WABKContactWeb::~WABKContactWeb()
{
    delete m_view.data();
}

QString WABKContactWeb::label() const
{
    return m_asWork ? kABWorkLabel : kABHomeLabel;
}

QWidget *WABKContactWeb::contactItemView()
{
    if (m_view)
        return m_view;
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("WABKContactWeb"));
    auto *row = new QHBoxLayout(m_view);
    row->setContentsMargins(0, 0, 0, 0);
    m_field = new WTKCompletionTextField(m_view);
    QFont font = m_field->font();
    font.setPixelSize(11);
    m_field->setFont(font);
    m_field->setRightActionButtonEnabled(false);
    m_field->setLeftActionButtonEnabled(true);
    m_field->setLeftActionButtonImage(globeImage());
    m_field->setLeftActionButtonToolTip(WABKLocalized(QStringLiteral("Visit the web page")));
    m_field->setLeftActionButtonTarget(this);
    m_field->setLeftActionButtonAction("launchWebPage");
    m_field->setExampleString(WABKLocalized(QStringLiteral("www.example.com")));
    row->addWidget(m_field);
    m_field->setText(m_urlString);
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        if (!m_loading)
            markEdited();
    });
    return m_view;
}

QIcon WABKContactWeb::contactItemImage() const
{
    return QIcon(QPixmap::fromImage(globeImage()));
}

void WABKContactWeb::loadFromContact(const WCKPerson &contact)
{
    m_title = wabkWebTabTitle(WABKLocalized(QStringLiteral("%@ %@'s home")),
                              WABKLocalized(QStringLiteral("Somebody's home")),
                              contact.valueForProperty(kABFirstNameProperty).toString(),
                              contact.valueForProperty(kABLastNameProperty).toString());

    m_urlString.clear();
    if (const auto urls = ABMultiValue::fromVariant(contact.valueForProperty(kABURLsProperty))) {
        for (int index = 0; index < urls->count(); ++index) {
            if (urls->labelAtIndex(index) == label()) {
                m_urlString = urls->valueAtIndex(index).toString();
                break;
            }
        }
    }
    if (m_field) {
        m_loading = true;
        m_field->setText(m_urlString);
        m_loading = false;
    }
}

void WABKContactWeb::saveToContact(WCKPerson &contact)
{
    if (!m_field)
        return;
    const QString text = m_field->text();
    const auto stored = ABMultiValue::fromVariant(contact.valueForProperty(kABURLsProperty));
    ABMutableMultiValue urls = stored ? stored->mutableCopy() : ABMutableMultiValue();
    int index = -1;
    for (int i = 0; i < urls.count() && index < 0; ++i) {
        if (urls.labelAtIndex(i) == label())
            index = i;
    }
    // Only the entry with the tab's label changes; the others stay. The
    // address the tab shows is the contact's primary one.
    if (text.isEmpty()) {
        if (index < 0)
            return;
        urls.removeValueAndLabelAtIndex(index);
    } else if (index >= 0) {
        urls.replaceValueAtIndex(index, text);
        urls.setPrimaryIdentifier(urls.identifierAtIndex(index));
    } else {
        urls.setPrimaryIdentifier(urls.addValue(text, label()));
    }
    if (urls.count() == 0)
        contact.removeValueForProperty(kABURLsProperty);
    else
        contact.setValueForProperty(urls.toVariant(), kABURLsProperty);
}

void WABKContactWeb::cleanInterface()
{
    if (m_field)
        m_field->clear();
}

void WABKContactWeb::activateFirstResponder()
{
    if (m_field)
        m_field->setFocus();
}

void WABKContactWeb::launchWebPage()
{
    if (!m_field)
        return;
    const QUrl url = wabkWebLinkURL(m_field->text());
    if (url.isValid())
        WABKExternalActions::openUrl(url);
}
