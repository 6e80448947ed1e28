#include "WABCalendarTransformerBridge.h"

#include "WBRKValueTransformers.h"

#include "WCKAddressBook.h"
#include "WCKGroup.h"
#include "WCKPerson.h"

#include "platform/ui/ValueTransformer.h"

#include <memory>

namespace {

class CalendarTransformer : public platform::ValueTransformer
{
public:
    explicit CalendarTransformer(WBRKValueTransformers::Transformer transformer)
        : m_transformer(std::move(transformer))
    {
    }
    QVariant transformedValue(const QVariant &value) const override { return m_transformer.forward(value); }
    bool allowsReverseTransformation() const override { return bool(m_transformer.reverse); }
    QVariant reverseTransformedValue(const QVariant &value) const override { return m_transformer.reverse(value); }

private:
    WBRKValueTransformers::Transformer m_transformer;
};

} // namespace

void WABRegisterCalendarTransformers()
{
    static const bool registered = [] {
        WBRKValueTransformers::registerAll();
        // An organizer the reading matched to a card is shown by that card's
        // name (none when the card is gone).
        WBRKValueTransformers::setContactDisplayNameLookup([](const QString &uniqueId) {
            const WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
            const WCKRecordPtr record = book ? book->recordForUniqueId(uniqueId) : nullptr;
            if (const auto person = std::dynamic_pointer_cast<WCKPerson>(record))
                return person->displayName();
            if (const auto group = std::dynamic_pointer_cast<WCKGroup>(record))
                return group->displayName();
            return QString();
        });
        for (const QString &name : WBRKValueTransformers::names()) {
            if (platform::ValueTransformer::valueTransformerForName(name))
                continue;
            if (const auto transformer = WBRKValueTransformers::transformer(name))
                platform::ValueTransformer::setValueTransformerForName(
                    std::make_shared<CalendarTransformer>(*transformer), name);
        }
        return true;
    }();
    Q_UNUSED(registered);
}
