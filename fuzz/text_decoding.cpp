// The text decoders of WexaFoundationKit: quoted-printable, XML and HTML
// character references, MIME enriched and richtext bodies, HTML flattening and
// hexadecimal strings. The first byte picks the decoder; the rest is the text.
// Where an encoder exists, decoding what it wrote must give the text back.

#include "FuzzSupport.h"

#include "WFKHtmlReplacement.h"
#include "WFKStringAdditions.h"
#include "WFKXMLEntities.h"

#include <stdexcept>

namespace {

const QByteArray kEncodings[]
    = { "UTF-8", "ISO-8859-1", "US-ASCII", "windows-1252", "Shift_JIS", "UTF-16", "bogus" };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 64 * 1024)
        return 0;
    const uint8_t selector = data[0];
    const QString text = QString::fromUtf8(fuzz::bytes(data + 1, size - 1));
    switch (selector % 6) {
    case 0: {
        const QByteArray &encoding = kEncodings[(selector / 6) % std::size(kEncodings)];
        (void)WFKStringAdditions::decodeQuotedPrintableString(text, encoding);
        break;
    }
    case 1: {
        (void)WFKXMLEntities::stringByDecodingXMLEntities(text);
        const QString encoded = WFKXMLEntities::stringByEncodingXMLEntities(text);
        const QString decoded = WFKXMLEntities::stringByDecodingXMLEntities(encoded);
        fuzz::check(decoded == text, "XML entities: decoding what was encoded changed the text", [&] {
            return QString(text + QLatin1String("\n--\n") + encoded + QLatin1String("\n--\n") + decoded);
        });
        break;
    }
    case 2:
        (void)WFKHtmlReplacement::wfkHtmlStringFromMimeEnrichedString(text);
        break;
    case 3:
        (void)WFKHtmlReplacement::wfkHtmlStringFromMimeRichTextString(text);
        break;
    case 4:
        (void)WFKStringAdditions::flattenHTML(text, selector & 0x80);
        break;
    case 5:
        // Text that is not plain ASCII is refused with an exception, by design.
        try {
            (void)WFKStringAdditions::stringWithHexString(text);
        } catch (const std::invalid_argument &) { }
        break;
    }
    return 0;
}
