// Bytes from a peer: frames, then messages decoded against the allow-listed
// schema. Whatever decodes must encode and decode again to the same fields.

#include "FuzzSupport.h"

#include "WDOPKConnection.h"
#include "WDOPKFrameCodec.h"
#include "WDOPKMessageSchema.h"
#include "WDOPKPeerMetadata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const WDOPKMessageSchema schema = [] {
        WDOPKMessageSchema s = WDOPKMessageSchema::peerProtocol();
        s.setMetadataRules(WDOPKPeerMetadata().archiveRules());
        return s;
    }();
    // As a connection reads: frames of a hello's size until the handshake's
    // three frames are in, then the larger limit.
    WDOPKFrameReader reader(WDOPKConnection::handshakeFrameLimit);
    const QByteArray input = fuzz::bytes(data, size);
    // Once as one frame's payload, once as a stream of frames.
    QList<QByteArray> payloads{input};
    reader.feed(input);
    while (std::optional<WDOPKFrameReader::Frame> frame = reader.next()) {
        fuzz::check(frame->payload.size() <= reader.maximumPayloadSize(), "a frame above the limit was answered");
        payloads.append(frame->payload);
        if (payloads.size() == 4)
            reader.setMaximumPayloadSize(1 << 16);
    }
    for (const QByteArray &payload : payloads) {
        QString error;
        const std::optional<WDOPKMessage> message = schema.decode(payload, &error);
        if (!message) {
            fuzz::check(!error.isEmpty(), "a refused message gives no reason");
            continue;
        }
        const std::optional<WDOPKMessage> again = schema.decode(schema.encode(message->type, message->fields), &error);
        fuzz::check(again.has_value(), "a decoded message does not decode after encoding", [&] { return error; });
        fuzz::check(again->type == message->type && again->fields == message->fields, "the round trip changed the message",
            [&] { return fuzz::describe(message->fields) + QLatin1String("\n--\n") + fuzz::describe(again->fields); });
    }
    return 0;
}
