// The sample company of a first start: an enterprise group with its
// organisation card and one company card as its member, added to the
// address book once. A group of that name already there (whatever it
// holds) means it was added before, or the user made one of their own.

#include "WABAddressBookController.h"

#include "WABEnterpriseGroupController.h"
#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKGroup.h"
#include "WCKOrganizationGroup.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// The company's picture: a drawn badge in PNG form.
QByteArray samplePicture()
{
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath badge;
        badge.addRoundedRect(QRectF(8, 8, 112, 112), 22, 22);
        QLinearGradient fill(0, 8, 0, 120);
        fill.setColorAt(0, QColor(90, 150, 210));
        fill.setColorAt(1, QColor(40, 90, 160));
        painter.fillPath(badge, fill);
        QFont font = painter.font();
        font.setPixelSize(64);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(8, 8, 112, 112), Qt::AlignCenter, QStringLiteral("P"));
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

QVariant oneValue(const QVariant &value, const QString &label)
{
    platform::ABMutableMultiValue values;
    values.addValue(value, label);
    return values.toVariant();
}

} // namespace

QString WABAddressBookController::sampleCompanyName()
{
    return abString("Pelmora Sample Company");
}

bool WABAddressBookController::addNVGroupAndCardIfAbsent()
{
    using namespace platform;
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    if (!book)
        return false;
    const QString name = sampleCompanyName();
    for (const WCKRecordPtr &record : book->groups())
        if (record->valueForProperty(kABGroupNameProperty).toString() == name)
            return false;

    const QByteArray picture = samplePicture();
    const QString homePage = QStringLiteral("https://www.example.com/");
    const QVariant urls = oneValue(homePage, kABHomePageLabel);
    const QVariant addresses = oneValue(QVariantMap{{kABAddressStreetKey, QStringLiteral("1 Example Street")},
                                                    {kABAddressStateKey, QStringLiteral("CA")},
                                                    {kABAddressCountryKey, QStringLiteral("United States")},
                                                    {kABAddressZIPKey, QStringLiteral("94000")},
                                                    {kABAddressCityKey, QStringLiteral("Springfield")},
                                                    {kABAddressCountryCodeKey, QStringLiteral("us")}},
                                        kABWorkLabel);

    // The group is recorded first: a record outside the book keeps no values.
    auto group = std::make_shared<WCKGroup>();
    if (!book->addRecord(group))
        return false;
    group->setValueForProperty(name, kABGroupNameProperty);
    auto enterprise = std::make_unique<WCKOrganizationGroup>();
    enterprise->setGroupRef(group);
    enterprise->setValueForProperty(name, kABOrganizationProperty);
    enterprise->setImageData(picture);
    enterprise->setValueForProperty(urls, kABURLsProperty);
    enterprise->setValueForProperty(addresses, kABAddressProperty);
    enterprise->setValueForProperty(12, kWCKEmployeesProperty);
    enterprise->setValueForProperty(abString("Supplier"), kWCKCategoryProperty);
    enterprise->setValueForProperty(abString("Software"), kWCKIndustryProperty);
    if (WABEnterpriseGroupController *store = WABEnterpriseGroupController::sharedInstance())
        store->addEnterpriseGroup(std::move(enterprise));

    WCKPersonPtr card = WCKPerson::create();
    if (!book->addRecord(card))
        return false;
    card->setValueForProperty(qint64(kABShowAsCompany), kABPersonFlags);
    card->setImageData(picture);
    card->setValueForProperty(name, kABOrganizationProperty);
    card->setValueForProperty(abString("An example of a company card"), kABNicknameProperty);
    card->setValueForProperty(homePage, kABHomePageProperty);
    card->setValueForProperty(urls, kABURLsProperty);
    card->setValueForProperty(addresses, kABAddressProperty);
    group->addMember(*card);
    return book->save();
}
