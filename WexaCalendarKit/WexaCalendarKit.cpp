#include "WexaCalendarKit.h"

#include "WCLKCardImages.h"
#include "WCLKImageTypeValueTransformer.h"
#include "WCLKIsRecurrenceDetachedValueTransformer.h"
#include "WCLKMergeService.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/ValueTransformer.h"

#include <QCoreApplication>
#include <QPointer>

#include <mutex>

namespace {

QObject *sharedMergeService()
{
    static QPointer<WCLKMergeService> shared;
    if (!shared)
        shared = new WCLKMergeService(QCoreApplication::instance());
    return shared.data();
}

} // namespace

void WexaCalendarKitInitialize()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // One service answers both names.
        platform::ClassRegistry::registerClass(QStringLiteral("EventMerge"), sharedMergeService);
        platform::ClassRegistry::registerClass(QStringLiteral("TodoMerge"), sharedMergeService);
        platform::ValueTransformer::setValueTransformerForName(
            std::make_shared<WCLKIsRecurrenceDetachedValueTransformer>(),
            QStringLiteral("WCLKIsRecurrenceDetachedValueTransformer"));
        platform::ValueTransformer::setValueTransformerForName(std::make_shared<WCLKImageTypeValueTransformer>(),
                                                               QStringLiteral("WCLKImageTypeValueTransformer"));
        // The pictures other libraries find by name among this library's resources.
        WCLKCardImages::registerNamedImages();
    });
}

namespace {

// Registers the services when the library is loaded, so a program that links
// the kit offers them without a call of its own.
const struct LoadTimeInitialisation {
    LoadTimeInitialisation() { WexaCalendarKitInitialize(); }
} loadTimeInitialisation;

} // namespace
