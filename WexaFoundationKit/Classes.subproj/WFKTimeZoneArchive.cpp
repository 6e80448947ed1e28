#include "WFKTimeZoneArchive.h"

#include "platform/foundation/Coding.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {

const QString kClassName = QStringLiteral("NSTimeZone");
const QString kNameKey = QStringLiteral("NS.name");

class ArchivedZone : public platform::Coding
{
public:
    explicit ArchivedZone(QString name)
        : m_name(std::move(name))
    {
    }
    QString archiveClassName() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver &coder) const override { coder.encodeObject(m_name, kNameKey); }
    const QString &name() const { return m_name; }

private:
    QString m_name;
};

platform::CodingPtr decodeZone(platform::KeyedUnarchiver &coder)
{
    const QVariant name = coder.decodeObject(kNameKey);
    if (name.typeId() != QMetaType::QString) {
        coder.failWithError(QStringLiteral("a time zone without a name"));
        return nullptr;
    }
    return std::make_shared<ArchivedZone>(name.toString());
}

const bool s_zoneRegistered
    = (platform::KeyedUnarchiver::registerClass(kClassName, decodeZone), true);

QTimeZone zoneNamed(const QByteArray &id)
{
    if (id.isEmpty())
        return {};
    const QTimeZone zone(id);
    return zone.isValid() ? zone : QTimeZone();
}

} // namespace

namespace WFKTimeZoneArchive {

QByteArray archivedTimeZone(const QTimeZone &zone, QString *error)
{
    const QByteArray id = zone.isValid() ? zone.id() : QByteArray();
    if (id.isEmpty()) {
        if (error)
            *error = QStringLiteral("the time zone has no id");
        return {};
    }
    const ArchivedZone archived(QString::fromUtf8(id));
    return platform::KeyedArchiver::archivedDataWithRootObject(&archived, platform::PlistFormat::Binary, error);
}

QTimeZone unarchivedTimeZone(const QVariant &stored)
{
    Q_UNUSED(s_zoneRegistered);
    if (stored.typeId() == QMetaType::QString)
        return zoneNamed(stored.toString().toUtf8());
    if (stored.typeId() != QMetaType::QByteArray)
        return {};
    const QVariant root = platform::KeyedUnarchiver::unarchiveObjectWithData(stored.toByteArray(), {kClassName});
    if (const auto archived = std::dynamic_pointer_cast<ArchivedZone>(root.value<platform::CodingPtr>()))
        return zoneNamed(archived->name().toUtf8());
    // Not an archive: the id's bytes, as an earlier version stored them.
    return root.isValid() ? QTimeZone() : zoneNamed(stored.toByteArray());
}

} // namespace WFKTimeZoneArchive
