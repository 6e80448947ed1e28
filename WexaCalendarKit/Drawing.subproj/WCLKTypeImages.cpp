#include "WCLKTypeImages.h"

#include "WBRKTypeTokens.h"

#include <QColor>
#include <QHash>
#include <QMutex>
#include <QPainter>

namespace WCLKTypeImages {

namespace {

struct Type {
    const QString &token;
    const char *name;
    char letter;
    QColor colour;
    const char *badge; // empty for a family's first type
};

const QList<Type> &types()
{
    const QColor none(140, 140, 140), phone(52, 152, 60), mail(40, 110, 200), chat(130, 80, 190),
        fax(200, 120, 30), doc(150, 110, 70), sms(220, 60, 120), meeting(200, 50, 50);
    static const QList<Type> all = {
        {kWBRKTypeNone, "TypeNone", ' ', none, ""},
        {kWBRKTypeNoneStar, "TypeNoneStar", '*', none, ""},
        {kWBRKTypeNoneFlag, "TypeNoneFlag", '!', none, ""},
        {kWBRKTypeNoneCurrency, "TypeNoneDollar", '$', none, ""},
        {kWBRKTypeNoneFour, "TypeNoneFour", '4', none, ""},
        {kWBRKTypeNoneFive, "TypeNoneFive", '5', none, ""},
        {kWBRKTypePhoneCall, "TypePhoneCall", 'P', phone, ""},
        {kWBRKTypePhoneCallConference, "TypePhoneCallConference", 'P', phone, "+"},
        {kWBRKTypeEmail, "TypeEmail", '@', mail, ""},
        {kWBRKTypeEmailing, "TypeEmailing", '@', mail, "+"},
        {kWBRKTypeChat, "TypeChat", 'C', chat, ""},
        {kWBRKTypeChatAudio, "TypeChatAudio", 'C', chat, "a"},
        {kWBRKTypeChatVideo, "TypeChatVideo", 'C', chat, "v"},
        {kWBRKTypeFax, "TypeFax", 'F', fax, ""},
        {kWBRKTypeFaxInvoice, "TypeFaxInvoice", 'F', fax, "i"},
        {kWBRKTypeFaxEstimate, "TypeFaxEstimate", 'F', fax, "e"},
        {kWBRKTypeDocument, "TypeDoc", 'D', doc, ""},
        {kWBRKTypeDocumentInvoice, "TypeDocInvoice", 'D', doc, "i"},
        {kWBRKTypeDocumentEstimate, "TypeDocEstimate", 'D', doc, "e"},
        {kWBRKTypeDocumentParcel, "TypeDocParcel", 'D', doc, "p"},
        {kWBRKTypeSms, "TypeSms", 'S', sms, ""},
        {kWBRKTypeMms, "TypeMms", 'S', sms, "m"},
        {kWBRKTypeMeeting, "TypeMeeting", 'M', meeting, ""},
        {kWBRKTypeBirthday, "TypeBirthday", 'B', meeting, ""},
        {kWBRKTypeAllDay, "TypeAllDay", 'A', meeting, ""},
    };
    return all;
}

const Type *typeNamed(const QString &name)
{
    for (const Type &type : types()) {
        if (name == QLatin1String(type.name))
            return &type;
    }
    return nullptr;
}

} // namespace

QStringList names()
{
    QStringList list;
    for (const Type &type : types())
        list.append(QLatin1String(type.name));
    return list;
}

QString nameForType(const QString &typeValue)
{
    // Every token ends with "!?>_", so no token is the beginning of another.
    for (const Type &type : types()) {
        if (typeValue.startsWith(type.token))
            return QLatin1String(type.name);
    }
    return QStringLiteral("TypeNone");
}

namespace {

QImage drawn(const Type *type, int size)
{
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(type->colour.darker(130));
    painter.setBrush(type->colour);
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qMax(6, size * 2 / 3));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(QLatin1Char(type->letter)));
    if (*type->badge) {
        const qreal b = size * 0.45;
        const QRectF badge(size - b, size - b, b, b);
        painter.setPen(type->colour.darker(150));
        painter.setBrush(Qt::white);
        painter.drawEllipse(badge);
        font.setPixelSize(qMax(5, int(b * 0.8)));
        painter.setFont(font);
        painter.setPen(type->colour.darker(150));
        painter.drawText(badge, Qt::AlignCenter, QString::fromLatin1(type->badge));
    }
    return picture;
}

} // namespace

QImage image(const QString &name, int size)
{
    const Type *type = typeNamed(name);
    if (!type || size <= 0)
        return {};
    // Each picture is drawn once: a list draws one for every row it shows.
    // The pictures are few (a type, a size), and lists ask from the GUI
    // thread while printing may ask from another.
    static QMutex lock;
    static QHash<std::pair<const Type *, int>, QImage> pictures;
    const QMutexLocker locker(&lock);
    auto found = pictures.constFind({type, size});
    if (found == pictures.cend())
        found = pictures.insert({type, size}, drawn(type, size));
    return *found;
}

} // namespace WCLKTypeImages
