#include "WCKEditableCopyPerson.h"

#include "WCKGlobals.h"

WCKEditableCopyPersonPtr WCKEditableCopyPerson::copyOfPerson(const WCKPerson &person)
{
    auto copy = personWithDictionary(person.dictionaryRepresentation());
    copy->m_imageData = person.imageData();
    return copy;
}

WCKEditableCopyPersonPtr WCKEditableCopyPerson::personWithDictionary(const QVariantMap &dictionary)
{
    auto copy = std::make_shared<WCKEditableCopyPerson>(FreeTag{});
    copy->setDictionaryRepresentation(dictionary);
    return copy;
}

bool WCKEditableCopyPerson::setImageData(const QByteArray &data)
{
    return withChangeNotices(QStringLiteral("rawImageData"), [&] {
        m_imageData = data;
        return true;
    });
}
