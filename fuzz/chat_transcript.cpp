// Chat transcripts (keyed or sequential archives of the messaging
// application): decoding either refuses the data or gives a transcript whose
// derived values can be asked for.

#include "FuzzSupport.h"

#include "WCMKChatTranscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    QString error;
    const std::optional<WCMKChatTranscript> transcript
        = WCMKChatTranscript::decode(fuzz::bytes(data, size), &error);
    if (!transcript) {
        fuzz::check(!error.isEmpty(), "a refused transcript gives no reason");
        return 0;
    }
    QStringList names = transcript->screenNames();
    fuzz::check(names.removeDuplicates() == 0, "a screen name is listed twice");
    transcript->instantProperty();
    const QVariantMap times = transcript->timeProperties();
    const QVariant duration = times.value(QStringLiteral("CHAT-DURATION"));
    fuzz::check(!duration.isValid() || duration.toDouble() >= 0, "a chat lasts less than nothing",
        [&] { return fuzz::describe(times); });
    return 0;
}
