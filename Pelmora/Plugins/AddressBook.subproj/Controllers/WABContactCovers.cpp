#include "WABContactCovers.h"

#include "WABContactColumns.h"
#include "WABContactTableModel.h"

#include "WABKStrings.h"
#include "WCKGlobals.h"
#include "WTKShadowAdditions.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QMetaObject>
#include <QPainter>

namespace WABContactCovers {

namespace {

int g_mode = -1;

} // namespace

int displayCoverMode()
{
    if (g_mode < 0)
        g_mode = int(platform::UserDefaults::standardUserDefaults().integerForKey(
            QStringLiteral("3.6_ContactCoverFlowMode")));
    return g_mode;
}

void setDisplayCoverMode(int mode) { g_mode = mode; }

namespace {

bool hasPicture(const WCKPerson &person)
{
    return !person.imageData().isEmpty();
}

// Contacts shown with the shared picture of their kind (mode 0, no picture
// of their own).
bool showsAnonymousPicture(const WCKPerson &person)
{
    return displayCoverMode() == 0 && !hasPicture(person);
}

} // namespace

QString imageUID(const WCKPerson &person)
{
    if (showsAnonymousPicture(person))
        return person.isCompany() ? QStringLiteral("AnonymousPictureOrgUID") : QStringLiteral("AnonymousPictureUID");
    return person.uniqueId();
}

QString imageVersion(const WCKPerson &person)
{
    // The whole modification time: two edits at the same clock time on
    // different days give different versions.
    const QDateTime modified = person.valueForProperty(platform::kABModificationDateProperty).toDateTime();
    const bool big = platform::UserDefaults::standardUserDefaults().boolForKey(
        QStringLiteral("3.6_CoverFlowBigSizeEnabled"));
    // A contact shown as a company gets the other card, whatever its time.
    // The shared picture does not change with a contact's edits: one version
    // for every contact that shows it, so that the flow keeps one copy.
    return QStringLiteral("%1-%2-%3-%4")
        .arg(modified.isValid() && !showsAnonymousPicture(person) ? modified.toMSecsSinceEpoch() : 0)
        .arg(big ? 1 : 0)
        .arg(displayCoverMode())
        .arg(person.isCompany() ? 1 : 0);
}

QString imageTitle(const WCKPerson &person)
{
    return person.isCompany() ? person.displayOrgNameWithFullName() : person.displayFullNameWithOrgName();
}

QString imageSubtitle(const WCKPerson &person)
{
    // A card shows its rating under it; a picture the primary address.
    if (displayCoverMode() == 1)
        return WABKLocalized(QStringLiteral("RATING_%1").arg(person.rating().toInt()));
    const auto addresses = platform::ABMultiValue::fromVariant(person.valueForProperty(platform::kABAddressProperty));
    if (!addresses || addresses->count() == 0)
        return QString();
    return WCKPerson::prettyPrintAddress(addresses->primaryValue().toMap());
}

QImage cardBackground(bool company)
{
    // Loaded once each, as the program's other pictures.
    static const QImage backgrounds[2] = {QImage(QStringLiteral(":/Pelmora/cardbackgroundPerson.png")),
                                          QImage(QStringLiteral(":/Pelmora/cardbackgroundCompany.png"))};
    return backgrounds[company ? 1 : 0];
}

QSize cardBackgroundSize(bool company)
{
    const QImage background = cardBackground(company);
    // Without its picture a card keeps the size of the pictures.
    return background.isNull() ? QSize(500, 300) : background.size();
}

namespace {

// The card's text styles: "size" is 20 and 3 more with the big size, 2 less without.
QFont cardFont(bool bold, bool italic, int pixels)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setBold(bold);
    font.setItalic(italic);
    font.setPixelSize(pixels);
    return font;
}

// The height a text needs wrapped to the width.
int fittedHeight(const QString &text, const QFont &font, int width)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 10), Qt::TextWordWrap, text).height();
}

QString primaryOf(const WCKPerson &person, const QString &property)
{
    const auto values = platform::ABMultiValue::fromVariant(person.valueForProperty(property));
    return values && values->count() > 0 ? values->primaryValue().toString() : QString();
}

QString cardPhone(const WCKPerson &person)
{
    const QString number = primaryOf(person, platform::kABPhoneProperty);
    if (number.isEmpty())
        return {};
    QString formatted = number;
    if (QObject *formats = platform::ClassRegistry::sharedInstance(QStringLiteral("WABPhoneFormatModel")))
        QMetaObject::invokeMethod(formats, "autoFormatPhoneNumber", Q_RETURN_ARG(QString, formatted), Q_ARG(QString, number));
    return WABKLocalized(QStringLiteral("PHONE_SYMBOL: %@")).replace(QStringLiteral("%@"), formatted);
}

QString cardAddress(const WCKPerson &person)
{
    const auto addresses = platform::ABMultiValue::fromVariant(person.valueForProperty(platform::kABAddressProperty));
    return addresses && addresses->count() > 0 ? WCKPerson::prettyPrintFormattedAddress(addresses->primaryValue().toMap())
                                               : QString();
}

} // namespace

CardLayout cardLayout(const WCKPerson &person, const QSize &background)
{
    CardLayout layout;
    const int W = background.width(), H = background.height();
    const bool big = platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("3.6_CoverFlowBigSizeEnabled"));
    const int size = 20 + (big ? 3 : -2);
    const QString organization = person.valueForProperty(platform::kABOrganizationProperty).toString();
    const QString job = person.valueForProperty(platform::kABJobTitleProperty).toString();
    const QString email = primaryOf(person, platform::kABEmailProperty);
    const QString phone = cardPhone(person);
    const QString address = cardAddress(person);
    const auto add = [&layout](const QString &field, const QString &text, const QRect &rect, const QFont &font,
                               Qt::Alignment alignment, bool metalShadow = false) {
        if (!text.isEmpty())
            layout.texts.append({field, text, rect, font, alignment | Qt::AlignTop, metalShadow});
    };
    if (person.isCompany()) {
        const QFont organizationFont = cardFont(true, false, 26);
        const QFont text = cardFont(false, false, size);
        const QFont nameFont = cardFont(true, false, size);
        const int ho = organization.isEmpty() ? 0 : std::max(20, fittedHeight(organization, organizationFont, 2 * W / 3));
        add(QStringLiteral("organization"), organization, QRect(20, 30, 2 * W / 3, ho), organizationFont, Qt::AlignLeft,
            true);
        add(QStringLiteral("address"), address, QRect(20, 31 + ho, W / 2 - 20, 90), text, Qt::AlignLeft);
        add(QStringLiteral("phone"), phone, QRect(20, 150 + ho, W / 2, 30), text, Qt::AlignLeft);
        add(QStringLiteral("email"), email, QRect(20, 180 + ho, W / 2, 30), text, Qt::AlignLeft);
        const QString last = person.valueForProperty(platform::kABLastNameProperty).toString();
        const QString first = person.valueForProperty(platform::kABFirstNameProperty).toString();
        const QString name = last.isEmpty() ? QString() : first.isEmpty() ? last : first + QLatin1Char(' ') + last;
        const int hn = name.isEmpty() ? 30 : fittedHeight(name, nameFont, W / 2 - 20);
        add(QStringLiteral("name"), name, QRect(W / 2 + 10, 220, W / 2 - 30, hn), nameFont, Qt::AlignRight, true);
        add(QStringLiteral("job"), job, QRect(W / 2 + 10, 220 + hn, W / 2 - 30, 30), cardFont(false, false, size),
            Qt::AlignRight);
        const QSize placeholder(100, 100);
        layout.picture = QRect(W - placeholder.width() - 30, 30, placeholder.width(), placeholder.height());
        layout.placeholderPicture = QImage::fromData(person.imageData()).isNull();
        return layout;
    }
    const QString name = person.displayFullName();
    const QFont nameFont = cardFont(true, false, 30);
    const int hn = fittedHeight(name, nameFont, W - 180);
    add(QStringLiteral("name"), name, QRect(150, 30, W - 180, hn), nameFont, Qt::AlignRight);
    add(QStringLiteral("organization"), organization, QRect(150, 30 + hn, W - 180, 30), cardFont(true, false, size),
        Qt::AlignRight);
    const int o = organization.isEmpty() ? 0 : 30;
    add(QStringLiteral("job"), job, QRect(150, 40 + hn + o, W - 180, 30), cardFont(false, true, size), Qt::AlignRight);
    add(QStringLiteral("email"), email, QRect(30, H - 60, 3 * W / 5 - 30, 30), cardFont(false, false, size), Qt::AlignLeft);
    add(QStringLiteral("phone"), phone, QRect(3 * W / 5 + 5, H - 60, 2 * W / 5 - 30, 30), cardFont(false, false, size),
        Qt::AlignRight);
    const int addressHeight = big ? 85 : 75;
    add(QStringLiteral("address"), address, QRect(30, H - 85 - addressHeight, W - 60, addressHeight),
        cardFont(false, false, size), Qt::AlignLeft);
    if (!QImage::fromData(person.imageData()).isNull()) {
        layout.picture = QRect(30, 30, 120, 120);
        layout.framedPicture = true;
    }
    return layout;
}

QImage cardImage(const WCKPerson &person, const QSize &size)
{
    // Drawn on the background at its own size, then scaled for the flow.
    const QImage loaded = cardBackground(person.isCompany());
    QImage image = loaded.isNull() ? QImage(cardBackgroundSize(person.isCompany()), QImage::Format_ARGB32_Premultiplied)
                                   : loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (loaded.isNull())
        image.fill(Qt::white);
    const QSize background = image.size();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const CardLayout layout = cardLayout(person, background);
    painter.setPen(Qt::black);
    for (const CardText &text : layout.texts) {
        const int flags = int(text.alignment) | Qt::TextWordWrap;
        painter.setFont(text.font);
        if (text.metalShadow)
            WTKShadowAdditions::drawTextShadow(painter, text.rect, flags, text.text, WTKShadowAdditions::metalTextShadow());
        painter.drawText(text.rect, flags, text.text);
    }
    // Debug frames: every text box outlined, the company address in blue.
    if (platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("3.6_CoverFlowDebugEnabled"))) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        for (const CardText &text : layout.texts) {
            const bool companyAddress = person.isCompany() && text.field == QLatin1String("address");
            painter.setPen(QPen(companyAddress ? Qt::blue : Qt::red, 1));
            painter.drawRect(text.rect.adjusted(0, 0, -1, -1));
        }
        painter.restore();
    }
    if (!layout.picture.isNull()) {
        const QImage picture = QImage::fromData(person.imageData());
        if (!picture.isNull()) {
            painter.drawImage(layout.picture, picture);
        } else if (layout.placeholderPicture) {
            const QImage placeholder = anonymousPicture(true).scaled(layout.picture.size(), Qt::KeepAspectRatio,
                                                                     Qt::SmoothTransformation);
            painter.drawImage(layout.picture.topLeft(), placeholder);
        }
        if (layout.framedPicture) {
            painter.setPen(QPen(QColor(200, 200, 200), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(layout.picture);
        }
    }
    painter.end();
    return size.isValid() && size != background ? image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation) : image;
}

QImage anonymousPicture(bool company)
{
    // One picture for every person without one, one for every organisation;
    // drawn once: the figure at 0.82 opacity inside a white frame.
    static QImage images[2];
    QImage &image = images[company ? 1 : 0];
    if (!image.isNull())
        return image;
    const QSize size(128, 128);
    image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(200, 205, 215));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(0.82);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 130, 150));
    if (company) {
        painter.drawRect(QRectF(34, 26, 60, 90));
        painter.setBrush(QColor(230, 235, 245));
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                painter.drawRect(QRectF(42 + column * 17, 34 + row * 15, 9, 8));
    } else {
        painter.drawEllipse(QRectF(44, 22, 40, 44));
        painter.drawChord(QRectF(20, 72, 88, 96), 0, 180 * 16);
    }
    painter.setOpacity(1.0);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    return image;
}

QImage coverImage(const WCKPerson &person, const QSize &size, int mode)
{
    if (mode == 0) {
        QImage picture = QImage::fromData(person.imageData());
        if (picture.isNull())
            picture = anonymousPicture(person.isCompany());
        return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return cardImage(person, size);
}

platform::ImageFlowView::DataSource dataSource(const QList<WCKPersonPtr> *people)
{
    platform::ImageFlowView::DataSource source;
    source.count = [people] { return int(people->size()); };
    source.item = [people](int index) {
        const WCKPersonPtr person = people->value(index);
        if (!person)
            return platform::ImageFlowView::Item();
        return platform::ImageFlowView::Item{imageUID(*person), imageVersion(*person), imageTitle(*person),
                                             imageSubtitle(*person)};
    };
    source.image = [people](int index, const QSize &size) {
        const WCKPersonPtr person = people->value(index);
        return person ? coverImage(*person, size, displayCoverMode()) : QImage();
    };
    return source;
}

} // namespace WABContactCovers
