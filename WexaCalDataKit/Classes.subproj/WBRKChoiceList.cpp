#include "WBRKChoiceList.h"

#include "WBRKCalendarLabels.h"
#include "WBRKTypeTokens.h"

#include <QTimeZone>

class WBRKChoiceList::Private
{
public:
    Kind kind;
    QVariantList content;
    bool full = false;
};

namespace {

QVariantList codeEntries(std::initializer_list<int> codes)
{
    QVariantList entries;
    for (int code : codes)
        entries.append(WBRKChoiceList::codeEntry(code));
    return entries;
}

bool isFilledOnce(WBRKChoiceList::Kind kind)
{
    using Kind = WBRKChoiceList::Kind;
    return kind == Kind::TaskPartStatus || kind == Kind::EventPartStatus || kind == Kind::TaskStatus
        || kind == Kind::EventStatus;
}

} // namespace

WBRKChoiceList::WBRKChoiceList(Kind kind)
    : d(std::make_unique<Private>())
{
    d->kind = kind;
}

WBRKChoiceList::~WBRKChoiceList() = default;

std::unique_ptr<WBRKChoiceList> WBRKChoiceList::named(const QString &controllerName)
{
    static const struct {
        const char *name;
        Kind kind;
    } names[] = {
        {"WBRKTaskPartStatusArrayController", Kind::TaskPartStatus},
        {"WBRKEventPartStatusArrayController", Kind::EventPartStatus},
        {"WBRKTaskStatusArrayController", Kind::TaskStatus},
        {"WBRKEventStatusArrayController", Kind::EventStatus},
        {"WBRKRoleArrayController", Kind::Role},
        {"WBRKTypeArrayController", Kind::Type},
        {"WBRKTimeZoneArrayController", Kind::TimeZone},
    };
    for (const auto &entry : names) {
        if (controllerName == QLatin1String(entry.name))
            return std::make_unique<WBRKChoiceList>(entry.kind);
    }
    return nullptr;
}

WBRKChoiceList::Kind WBRKChoiceList::kind() const
{
    return d->kind;
}

QVariantList WBRKChoiceList::content() const
{
    return d->content;
}

void WBRKChoiceList::setContent(const QVariantList &content)
{
    d->content = content;
}

QVariantList WBRKChoiceList::arrangedObjects()
{
    if (isFilledOnce(d->kind)) {
        if (d->full)
            return d->content;
        const QVariantList entries = defaultEntries(d->kind);
        d->content += entries;
        d->full = true;
        return entries;
    }
    // The defaults are not kept: they are rebuilt while the content is empty.
    return d->content.isEmpty() ? defaultEntries(d->kind) : d->content;
}

QVariantMap WBRKChoiceList::codeEntry(int code)
{
    return {{QStringLiteral("value"), code},
            {QStringLiteral("displayValue"), WBRKLocalizedPropertyOrLabel(code)}};
}

QVariantList WBRKChoiceList::defaultEntries(Kind kind)
{
    switch (kind) {
    case Kind::TaskPartStatus:
        return codeEntries({20025, 20018, 20019, 20020, 20021, 20022, 20023, 20024});
    case Kind::EventPartStatus:
        return codeEntries({20025, 20018, 20019, 20020, 20021, 20022});
    case Kind::TaskStatus:
        return codeEntries({10037, 10032, 10033, 10034, 10031});
    case Kind::EventStatus:
        return codeEntries({10037, 10033, 10029, 10030});
    case Kind::Role:
        return codeEntries({20044, 20043, 20042, 20041});
    case Kind::Type: {
        QVariantList entries;
        for (const QString &token : {kWBRKTypeNone, kWBRKTypePhoneCall, kWBRKTypeEmail, kWBRKTypeChat,
                                     kWBRKTypeFax, kWBRKTypeDocument, kWBRKTypeSms, kWBRKTypeMeeting}) {
            entries.append(QVariantMap{{QStringLiteral("label"), token},
                                       {QStringLiteral("displayLabel"), WBRKLocalizedType(token)}});
        }
        return entries;
    }
    case Kind::TimeZone: {
        QVariantList entries;
        const QList<QByteArray> ids = QTimeZone::availableTimeZoneIds();
        for (const QByteArray &id : ids) {
            const QTimeZone zone(id);
            if (!zone.isValid() || zone.id().isEmpty())
                continue;
            entries.append(QVariantMap{{QStringLiteral("name"), QString::fromLatin1(id)},
                                       {QStringLiteral("displayName"), QString::fromLatin1(zone.id())}});
        }
        return entries;
    }
    }
    return {};
}
