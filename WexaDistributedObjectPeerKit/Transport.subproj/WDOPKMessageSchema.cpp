#include "WDOPKMessageSchema.h"

#include <QCborArray>
#include <QCborStreamReader>
#include <QCborValue>

namespace {

const QString kTypeKey = QStringLiteral("type");
const QString kFieldsKey = QStringLiteral("fields");

constexpr qsizetype kIdSize = 512;

WDOPKFieldRule field(const QString &name, WDOPKFieldKind kind, qsizetype maximumSize, bool required)
{
    return WDOPKFieldRule{name, kind, maximumSize, required};
}

WDOPKFieldRule metadataField(const QString &name, bool required = true)
{
    return field(name, WDOPKFieldKind::Metadata, 0, required);
}

QCborValue encodeValue(const WDOPKFieldRule &rule, const QVariant &value, const QList<WDOPKFieldRule> &metadataRules);

QCborMap encodeMap(const QVariantMap &values, const QList<WDOPKFieldRule> &rules, const QList<WDOPKFieldRule> &metadataRules)
{
    QCborMap map;
    for (const WDOPKFieldRule &rule : rules) {
        const auto it = values.constFind(rule.name);
        if (it != values.constEnd() && it->isValid())
            map.insert(rule.name, encodeValue(rule, *it, metadataRules));
    }
    return map;
}

QCborValue encodeValue(const WDOPKFieldRule &rule, const QVariant &value, const QList<WDOPKFieldRule> &metadataRules)
{
    switch (rule.kind) {
    case WDOPKFieldKind::String:
        return QCborValue(value.toString());
    case WDOPKFieldKind::Integer:
        return QCborValue(value.toLongLong());
    case WDOPKFieldKind::Boolean:
        return QCborValue(value.toBool());
    case WDOPKFieldKind::Bytes:
        return QCborValue(value.toByteArray());
    case WDOPKFieldKind::StringList: {
        QCborArray array;
        for (const QString &s : value.toStringList())
            array.append(s);
        return array;
    }
    case WDOPKFieldKind::Metadata:
        return encodeMap(value.toMap(), metadataRules, {});
    }
    return {};
}

bool decodeMap(const QCborMap &map, const QList<WDOPKFieldRule> &rules, const QList<WDOPKFieldRule> &metadataRules,
    QVariantMap *out, QString *error);

bool decodeValue(const WDOPKFieldRule &rule, const QCborValue &value, const QList<WDOPKFieldRule> &metadataRules,
    QVariant *out, QString *error)
{
    const auto fail = [&](const char *what) {
        *error = QStringLiteral("field %1: %2").arg(rule.name, QLatin1String(what));
        return false;
    };
    switch (rule.kind) {
    case WDOPKFieldKind::String:
        if (!value.isString())
            return fail("not a string");
        if (value.toString().size() > rule.maximumSize)
            return fail("too long");
        *out = value.toString();
        return true;
    case WDOPKFieldKind::Integer:
        if (!value.isInteger())
            return fail("not an integer");
        *out = value.toInteger();
        return true;
    case WDOPKFieldKind::Boolean:
        if (!value.isBool())
            return fail("not a boolean");
        *out = value.toBool();
        return true;
    case WDOPKFieldKind::Bytes:
        if (!value.isByteArray())
            return fail("not bytes");
        if (value.toByteArray().size() > rule.maximumSize)
            return fail("too long");
        *out = value.toByteArray();
        return true;
    case WDOPKFieldKind::StringList: {
        if (!value.isArray())
            return fail("not a list");
        const QCborArray array = value.toArray();
        if (array.size() > rule.maximumSize)
            return fail("too many entries");
        QStringList list;
        for (const QCborValue &entry : array) {
            if (!entry.isString())
                return fail("an entry is not a string");
            list.append(entry.toString());
        }
        *out = list;
        return true;
    }
    case WDOPKFieldKind::Metadata: {
        if (!value.isMap())
            return fail("not a metadata map");
        QVariantMap map;
        if (!decodeMap(value.toMap(), metadataRules, {}, &map, error))
            return false;
        *out = map;
        return true;
    }
    }
    return fail("unknown kind");
}

bool decodeMap(const QCborMap &map, const QList<WDOPKFieldRule> &rules, const QList<WDOPKFieldRule> &metadataRules,
    QVariantMap *out, QString *error)
{
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.key().isString()) {
            *error = QStringLiteral("a field name is not a string");
            return false;
        }
        const QString name = it.key().toString();
        const auto rule = std::find_if(rules.cbegin(), rules.cend(), [&](const WDOPKFieldRule &r) { return r.name == name; });
        if (rule == rules.cend()) {
            *error = QStringLiteral("unknown field %1").arg(name.left(64));
            return false;
        }
        QVariant value;
        if (!decodeValue(*rule, it.value(), metadataRules, &value, error))
            return false;
        out->insert(name, value);
    }
    for (const WDOPKFieldRule &rule : rules) {
        if (rule.required && !out->contains(rule.name)) {
            *error = QStringLiteral("missing field %1").arg(rule.name);
            return false;
        }
    }
    return true;
}

} // namespace

WDOPKMessageSchema WDOPKMessageSchema::peerProtocol()
{
    using K = WDOPKFieldKind;
    namespace T = WDOPKMessageType;
    const QString id = QStringLiteral("uniqueId");
    const QString metadata = QStringLiteral("metadata");
    WDOPKMessageSchema schema;
    schema.addMessage({T::hello, {field(id, K::String, kIdSize, true), field(QStringLiteral("nonce"), K::Bytes, 64, true)}});
    schema.addMessage({T::proof, {field(QStringLiteral("mac"), K::Bytes, 64, true)}});
    schema.addMessage({T::acknowledgement, {}});
    schema.addMessage({T::reply,
        {field(QStringLiteral("re"), K::Integer, 0, true), field(id, K::String, kIdSize, false), metadataField(metadata, false),
            field(QStringLiteral("exceptionName"), K::String, 256, false),
            field(QStringLiteral("exceptionReason"), K::String, 1024, false)}});
    schema.addMessage({T::uniqueId, {}, true});
    schema.addMessage({T::peerMetadata, {}, true});
    schema.addMessage({T::ping, {field(id, K::String, kIdSize, true)}});
    schema.addMessage({T::pong, {field(id, K::String, kIdSize, true)}});
    schema.addMessage({T::connectToPeer, {metadataField(metadata)}});
    schema.addMessage({T::backConnect, {metadataField(metadata), field(QStringLiteral("didSucceed"), K::Boolean, 0, true)}});
    schema.addMessage({T::disconnectFromPeer, {metadataField(metadata), field(QStringLiteral("reason"), K::String, 1024, false)}});
    schema.addMessage({T::didNotAuthenticate,
        {metadataField(metadata), metadataField(QStringLiteral("refusedMetadata")),
            field(QStringLiteral("selector"), K::String, 256, true),
            field(QStringLiteral("invocationSequence"), K::Integer, 0, false)}});
    schema.addMessage({T::didUpdateMetadatas, {metadataField(metadata)}});
    return schema;
}

void WDOPKMessageSchema::addMessage(const WDOPKMessageRule &rule)
{
    m_rules.insert(rule.type, rule);
}

void WDOPKMessageSchema::addReplyFields(const QList<WDOPKFieldRule> &fields)
{
    m_rules[WDOPKMessageType::reply].fields += fields;
}

const WDOPKMessageRule *WDOPKMessageSchema::rule(const QString &type) const
{
    const auto it = m_rules.constFind(type);
    return it == m_rules.constEnd() ? nullptr : &*it;
}

void WDOPKMessageSchema::setMetadataRules(const QList<WDOPKFieldRule> &rules)
{
    m_metadataRules = rules;
}

QByteArray WDOPKMessageSchema::encode(const QString &type, const QVariantMap &fields) const
{
    const WDOPKMessageRule *r = rule(type);
    Q_ASSERT_X(r, "WDOPKMessageSchema::encode", "a message type outside the schema");
    if (!r)
        return {};
    QCborMap map;
    map.insert(kTypeKey, type);
    map.insert(kFieldsKey, encodeMap(fields, r->fields, m_metadataRules));
    return map.toCborValue().toCbor();
}

std::optional<WDOPKMessage> WDOPKMessageSchema::decode(const QByteArray &payload, QString *error) const
{
    QString localError;
    QString &why = error ? *error : localError;
    QCborParserError parseError;
    const QCborValue top = QCborValue::fromCbor(payload, &parseError);
    if (parseError.error != QCborError::NoError) {
        why = QStringLiteral("not CBOR: %1").arg(parseError.errorString());
        return std::nullopt;
    }
    if (!top.isMap()) {
        why = QStringLiteral("not a map");
        return std::nullopt;
    }
    const QCborMap map = top.toMap();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.key() != QCborValue(kTypeKey) && it.key() != QCborValue(kFieldsKey)) {
            why = QStringLiteral("unknown top-level key");
            return std::nullopt;
        }
    }
    const QCborValue type = map.value(kTypeKey);
    if (!type.isString()) {
        why = QStringLiteral("no message type");
        return std::nullopt;
    }
    const WDOPKMessageRule *r = rule(type.toString());
    if (!r) {
        why = QStringLiteral("unknown message type %1").arg(type.toString().left(64));
        return std::nullopt;
    }
    const QCborValue fields = map.value(kFieldsKey);
    if (!fields.isMap()) {
        why = QStringLiteral("no fields");
        return std::nullopt;
    }
    WDOPKMessage message;
    message.type = r->type;
    if (!decodeMap(fields.toMap(), r->fields, m_metadataRules, &message.fields, &why))
        return std::nullopt;
    return message;
}
