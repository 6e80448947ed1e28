#include "WABContactCovers.h"

#include "WABContactColumns.h"
#include "WABContactTableModel.h"

#include "WABKStrings.h"
#include "WCKGlobals.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/UserDefaults.h"

#include <QDateTime>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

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

QString imageVersion(const WCKPerson &person)
{
    // The whole modification time: two edits at the same clock time on
    // different days give different versions.
    const QDateTime modified = person.valueForProperty(platform::kABModificationDateProperty).toDateTime();
    const bool big = platform::UserDefaults::standardUserDefaults().boolForKey(
        QStringLiteral("3.6_CoverFlowBigSizeEnabled"));
    return QStringLiteral("%1-%2-%3")
        .arg(modified.isValid() ? modified.toMSecsSinceEpoch() : 0)
        .arg(big ? 1 : 0)
        .arg(displayCoverMode());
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

QImage cardImage(const WCKPerson &person, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF card = QRectF(image.rect()).adjusted(2, size.height() * 0.2, -2, -size.height() * 0.2);
    QLinearGradient paper(card.topLeft(), card.bottomLeft());
    paper.setColorAt(0, QColor(255, 255, 252));
    paper.setColorAt(1, QColor(232, 234, 238));
    QPainterPath shape;
    shape.addRoundedRect(card, 6, 6);
    painter.fillPath(shape, paper);
    painter.setPen(QPen(QColor(170, 175, 185), 1));
    painter.drawPath(shape);

    const QColor accent = WABContactTableModel::categoryColor(person);
    painter.fillRect(QRectF(card.left() + 6, card.top() + 6, 4, card.height() - 12),
                     accent.isValid() ? accent : QColor(80, 110, 170));

    const qreal margin = card.width() * 0.08 + 8;
    QRectF text = card.adjusted(margin, card.height() * 0.12, -card.width() * 0.06, -card.height() * 0.08);
    QFont name(QStringLiteral("Helvetica"));
    name.setBold(true);
    name.setPixelSize(std::max(8, int(card.height() * 0.14)));
    painter.setFont(name);
    painter.setPen(QColor(30, 30, 35));
    const QString title = person.isCompany() ? person.displayOrganizationName() : person.displayName();
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, QFontMetrics(name).elidedText(title, Qt::ElideRight, int(text.width())));
    text.adjust(0, QFontMetrics(name).height() + 2, 0, 0);

    QFont detail(QStringLiteral("Helvetica"));
    detail.setPixelSize(std::max(7, int(card.height() * 0.085)));
    painter.setFont(detail);
    painter.setPen(QColor(85, 90, 100));
    QStringList lines;
    const QString job = person.valueForProperty(platform::kABJobTitleProperty).toString();
    if (!person.isCompany()) {
        const QString organization = person.valueForProperty(platform::kABOrganizationProperty).toString();
        lines << (job.isEmpty() ? organization : organization.isEmpty() ? job : job + QStringLiteral(", ") + organization);
    }
    for (const QString &property : {platform::kABPhoneProperty, platform::kABEmailProperty, platform::kABAddressProperty})
        lines << WABContactColumns::cellValue(person, property).toString();
    const QFontMetrics metrics(detail);
    for (const QString &line : std::as_const(lines)) {
        if (line.isEmpty())
            continue;
        if (text.height() < metrics.height())
            break;
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, metrics.elidedText(line, Qt::ElideRight, int(text.width())));
        text.adjust(0, metrics.height() + 1, 0, 0);
    }
    return image;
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
        return platform::ImageFlowView::Item{person->uniqueId(), imageVersion(*person), imageTitle(*person),
                                             imageSubtitle(*person)};
    };
    source.image = [people](int index, const QSize &size) {
        const WCKPersonPtr person = people->value(index);
        return person ? coverImage(*person, size, displayCoverMode()) : QImage();
    };
    return source;
}

} // namespace WABContactCovers
