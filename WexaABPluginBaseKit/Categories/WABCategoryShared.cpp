#include "WABCategoryShared.h"

#include "WFKStringAdditions.h"
#include "WTKImage.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Collation.h"

#include <QCollator>
#include <QHash>
#include <QMutex>
#include <QPainter>

namespace {

const QString kName = QStringLiteral("name");
const QString kUniqueId = QStringLiteral("uniqueId");
const QString kColor = QStringLiteral("color");
const QString kRepresentedObject = QStringLiteral("representedObject");
const QString kColorClass = QStringLiteral("NSColor");

// A colour in the archive: calibrated RGB components as text, the form
// colours of categories have always travelled in.
class ArchivedColor : public platform::Coding
{
public:
    QColor color;
    QString archiveClassName() const override { return kColorClass; }
    void encodeWithCoder(platform::KeyedArchiver &coder) const override
    {
        const QColor rgb = color.toRgb();
        coder.encodeInt(1, QStringLiteral("NSColorSpace"));
        coder.encodeObject(QStringLiteral("%1 %2 %3 %4")
                               .arg(rgb.redF())
                               .arg(rgb.greenF())
                               .arg(rgb.blueF())
                               .arg(rgb.alphaF())
                               .toLatin1(),
                           QStringLiteral("NSRGB"));
    }
};

platform::CodingPtr decodeColor(platform::KeyedUnarchiver &coder)
{
    auto made = std::make_shared<ArchivedColor>();
    const QList<QByteArray> parts = coder.decodeObject(QStringLiteral("NSRGB")).toByteArray().simplified().split(' ');
    float components[4] = { 0, 0, 0, 1 };
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        components[i] = std::clamp(parts.at(i).toFloat(), 0.0f, 1.0f);
    made->color = QColor::fromRgbF(components[0], components[1], components[2], components[3]);
    return made;
}

QVariant archivedColor(const QColor &color)
{
    if (!color.isValid())
        return {};
    auto archived = std::make_shared<ArchivedColor>();
    archived->color = color;
    return QVariant::fromValue<platform::CodingPtr>(archived);
}

QColor colorOf(const QVariant &value)
{
    const auto archived = std::dynamic_pointer_cast<ArchivedColor>(value.value<platform::CodingPtr>());
    return archived ? archived->color : QColor();
}

} // namespace

QImage WABCategoryShared::noneCategoryImage()
{
    QImage image(9, 9, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 128, 128), 1.0));
    painter.drawEllipse(QRectF(0.5, 0.5, 8, 8));
    return image;
}

WABCategoryShared::WABCategoryShared()
    : m_uniqueId(WFKStringAdditions::uniqueString())
    , m_color(Qt::black)
{
}

WABCategoryShared::WABCategoryShared(const QString &uniqueId, const QString &name, const QColor &color)
    : m_name(name.isEmpty() ? QString() : name)
    , m_uniqueId(uniqueId)
    , m_color(color)
{
}

QString WABCategoryShared::name() const
{
    if (!m_name.isNull())
        return m_name;
    return platform::localizedString(QStringLiteral("No Category"), QStringLiteral("PluginStrings"));
}

QImage WABCategoryShared::image() const
{
    static QMutex lock;
    static QHash<QString, QImage> cache;
    // A record without a colour (a peer's entry that names none) is drawn
    // light grey: it keeps a key of its own, apart from black, whose name
    // an invalid colour shares.
    const QString key = isNoneCategory() ? QStringLiteral("0")
                        : m_color.isValid() ? m_color.name(QColor::HexArgb)
                                            : QStringLiteral("none");
    QMutexLocker locker(&lock);
    const auto found = cache.constFind(key);
    if (found != cache.cend())
        return *found;
    const QImage made = isNoneCategory() ? noneCategoryImage() : WTKImage::largeImageWithColor(m_color);
    if (!made.isNull())
        cache.insert(key, made);
    return made;
}

int WABCategoryShared::compare(const WABCategoryShared &other) const
{
    if (isNoneCategory() || other.isNoneCategory())
        return isNoneCategory() == other.isNoneCategory() ? 0 : (isNoneCategory() ? -1 : 1);
    QCollator collator = platform::makeCollator();
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator.compare(name(), other.name());
}

void WABCategoryShared::encodeWithCoder(platform::KeyedArchiver &coder) const
{
    const QVariant name = m_name.isNull() ? QVariant() : QVariant(m_name);
    const QVariant uniqueId = m_uniqueId.isNull() ? QVariant() : QVariant(m_uniqueId);
    const QVariant represented = m_representedObject.isNull() ? QVariant() : QVariant(m_representedObject);
    if (m_sequential) {
        coder.encodeObject(name);
        coder.encodeObject(uniqueId);
        coder.encodeObject(archivedColor(m_color));
        coder.encodeObject(represented);
        return;
    }
    coder.encodeObject(name, kName);
    coder.encodeObject(uniqueId, kUniqueId);
    coder.encodeObject(archivedColor(m_color), kColor);
    coder.encodeObject(represented, kRepresentedObject);
}

std::shared_ptr<WABCategoryShared> WABCategoryShared::fromCoder(platform::KeyedUnarchiver &coder)
{
    auto made = std::make_shared<WABCategoryShared>();
    QVariant name, uniqueId, color, represented;
    if (coder.containsValueForKey(kUniqueId) || coder.containsValueForKey(kName)
        || coder.containsValueForKey(kColor) || coder.containsValueForKey(kRepresentedObject)) {
        name = coder.decodeObject(kName);
        uniqueId = coder.decodeObject(kUniqueId);
        color = coder.decodeObject(kColor);
        represented = coder.decodeObject(kRepresentedObject);
    } else {
        name = coder.decodeObject();
        uniqueId = coder.decodeObject();
        color = coder.decodeObject();
        represented = coder.decodeObject();
    }
    // Exactly the archived values: an absent field stays empty.
    made->m_name = name.isValid() ? name.toString() : QString();
    made->m_uniqueId = uniqueId.isValid() ? uniqueId.toString() : QString();
    made->m_color = colorOf(color);
    made->m_representedObject = represented.isValid() ? represented.toString() : QString();
    return made;
}

QStringList WABCategoryShared::registerArchiveClasses()
{
    static const bool registered = [] {
        platform::KeyedUnarchiver::registerClass(archiveName,
                                                 [](platform::KeyedUnarchiver &coder) { return fromCoder(coder); });
        platform::KeyedUnarchiver::registerClass(kColorClass, decodeColor);
        return true;
    }();
    Q_UNUSED(registered);
    return { archiveName, kColorClass };
}
