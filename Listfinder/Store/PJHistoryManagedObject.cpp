#include "PJHistoryManagedObject.h"

#include "WABPJEngine.h"

#include "WCKPerson.h"
#include "WFKStringAdditions.h"

using namespace Qt::StringLiterals;

QString PJHistoryManagedObject::text(const char *key) const
{
    return valueForKey(QLatin1String(key)).toString();
}

QString PJHistoryManagedObject::name() const { return text("name"); }
qint64 PJHistoryManagedObject::searchtype() const { return valueForKey(u"searchtype"_s).toLongLong(); }
void PJHistoryManagedObject::setSearchtype(qint64 type) { setValueForKey(type, u"searchtype"_s); }
QString PJHistoryManagedObject::uniqueId() const { return text("uniqueId"); }
QString PJHistoryManagedObject::firstname() const { return text("firstname"); }
QString PJHistoryManagedObject::lastname() const { return text("lastname"); }
QString PJHistoryManagedObject::business() const { return text("business"); }
QString PJHistoryManagedObject::activity() const { return text("activity"); }
QString PJHistoryManagedObject::street() const { return text("street"); }
QString PJHistoryManagedObject::zip() const { return text("zip"); }
QString PJHistoryManagedObject::city() const { return text("city"); }
QString PJHistoryManagedObject::state() const { return text("state"); }
QString PJHistoryManagedObject::country() const { return text("country"); }
qint64 PJHistoryManagedObject::numberresults() const { return valueForKey(u"numberresults"_s).toLongLong(); }
void PJHistoryManagedObject::setNumberresults(qint64 number) { setValueForKey(number, u"numberresults"_s); }
QDateTime PJHistoryManagedObject::searchdate() const { return valueForKey(u"searchdate"_s).toDateTime(); }
void PJHistoryManagedObject::setSearchdate(const QDateTime &date) { setValueForKey(date, u"searchdate"_s); }
qint64 PJHistoryManagedObject::status() const { return valueForKey(u"status"_s).toLongLong(); }
void PJHistoryManagedObject::setStatus(qint64 status) { setValueForKey(status, u"status"_s); }
bool PJHistoryManagedObject::selectable() const { return valueForKey(u"selectable"_s).toBool(); }
bool PJHistoryManagedObject::editable() const { return valueForKey(u"editable"_s).toBool(); }
QString PJHistoryManagedObject::search() const { return text("search"); }
void PJHistoryManagedObject::setSearch(const QString &value) { setValueForKey(value, u"search"_s); }
QString PJHistoryManagedObject::moreresultsurl() const { return text("moreresultsurl"); }
void PJHistoryManagedObject::setMoreresultsurl(const QString &url)
{
    setValueForKey(url.isNull() ? QVariant() : QVariant(url), u"moreresultsurl"_s);
}
bool PJHistoryManagedObject::restricted() const { return valueForKey(u"restricted"_s).toBool(); }
void PJHistoryManagedObject::setRestricted(bool restricted) { setValueForKey(restricted, u"restricted"_s); }
void PJHistoryManagedObject::setText(const QString &key, const QString &value) { setValueForKey(value, key); }

void PJHistoryManagedObject::setContacts(const QList<WCKPersonPtr> &contacts)
{
    m_contacts = contacts;
    Q_EMIT contactsChanged();
}

void PJHistoryManagedObject::awakeFromInsert()
{
    setPrimitiveValueForKey(WFKStringAdditions::uniqueString(), u"uniqueId"_s);
}

QString PJHistoryManagedObject::displayName() const
{
    const QString fixed = name();
    if (!fixed.isEmpty())
        return fixed;
    const auto join = [](const QString &first, const QString &second) {
        QString out = first;
        if (!second.isNull())
            out += QLatin1Char(' ') + second;
        return out;
    };
    switch (searchtype()) {
    case White:
        return join(firstname(), valueForKey(u"lastname"_s).isValid() ? lastname() : QString());
    case Yellow:
        return join(business(), valueForKey(u"activity"_s).isValid() ? activity() : QString());
    default:
        return QString();
    }
}

QString PJHistoryManagedObject::fullDisplayName() const
{
    QString out;
    if (!name().isEmpty())
        out = name();
    else if (searchtype() == White || searchtype() == Yellow)
        out = displayName();
    if (!street().isEmpty())
        out += u", "_s + street();
    if (!zip().isEmpty())
        out += QLatin1Char(' ') + zip();
    if (!city().isEmpty())
        out += u", "_s + city();
    if (!state().isEmpty())
        out += u", "_s + state();
    if (!country().isEmpty()) {
        const QString countryName = WCKPerson::addressRepresentationDictionary()
                                        .value(country())
                                        .toMap()
                                        .value(u"COUNTRY"_s)
                                        .toString();
        if (!countryName.isEmpty())
            out += u", "_s + countryName;
    }
    return out;
}

void PJHistoryManagedObject::findWithPlugin(WABPJEngine *engine)
{
    setStatus(Searching);
    if (engine)
        engine->goFindInfosForObject(this);
}
