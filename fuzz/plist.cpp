// Property lists, XML and binary: whatever reads must write, and what is
// written must read back as the same value in both formats.

#include "FuzzSupport.h"

#include "platform/foundation/PropertyList.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    PlistFormat format = PlistFormat::Xml;
    const QVariant value = PropertyList::read(fuzz::bytes(data, size), &error, &format);
    if (!value.isValid()) {
        fuzz::check(!error.isEmpty(), "a refused property list gives no reason");
        return 0;
    }
    fuzz::check(error.isEmpty(), "an accepted property list sets an error", [&] { return QString(error); });

    for (const PlistFormat out : { PlistFormat::Binary, PlistFormat::Xml }) {
        QString writeError;
        const QByteArray written = PropertyList::write(value, out, &writeError);
        fuzz::check(!written.isEmpty(), "a value read cannot be written",
            [&] { return QString(writeError + QLatin1Char('\n') + fuzz::describe(value)); });
        QString rereadError;
        const QVariant reread = PropertyList::read(written, &rereadError);
        fuzz::check(reread.isValid(), "a written property list does not read back",
            [&] { return QString(rereadError); });
        const QVariant expected = out == PlistFormat::Xml ? fuzz::wholeSeconds(value) : value;
        fuzz::check(fuzz::sameValue(expected, out == PlistFormat::Xml ? fuzz::wholeSeconds(reread) : reread),
            out == PlistFormat::Xml ? "XML round trip changed the value"
                                    : "binary round trip changed the value",
            [&] {
                return QString(fuzz::describe(expected) + QLatin1String("\n--\n") + fuzz::describe(reread));
            });
    }
    return 0;
}
