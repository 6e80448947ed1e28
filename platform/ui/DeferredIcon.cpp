#include "platform/ui/DeferredIcon.h"
#include "platform/ui/DeferredIcon_p.h"

#include <QPainter>

namespace platform {

QIcon deferredIcon(std::function<QIcon()> make)
{
    return QIcon(new DeferredIconEngine(std::move(make)));
}

DeferredIconEngine::DeferredIconEngine(std::function<QIcon()> make)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->make = std::move(make);
}

DeferredIconEngine::DeferredIconEngine(std::shared_ptr<Shared> shared)
    : m_shared(std::move(shared))
{ }

QIcon &DeferredIconEngine::icon()
{
    if (!m_shared->made) {
        m_shared->made = true;
        if (m_shared->make)
            m_shared->icon = m_shared->make();
        m_shared->make = nullptr;
    }
    return m_shared->icon;
}

QIcon &DeferredIconEngine::ownIcon()
{
    // A change is this engine's own: copies made before it keep the icon
    // as it was.
    const QIcon made = icon();
    if (m_shared.use_count() > 1) {
        m_shared = std::make_shared<Shared>();
        m_shared->icon = made;
        m_shared->made = true;
    }
    return m_shared->icon;
}

bool DeferredIconEngine::isMade() const
{
    return m_shared->made;
}

void DeferredIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize DeferredIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().actualSize(size, mode, state);
}

QPixmap DeferredIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().pixmap(size, mode, state);
}

void DeferredIconEngine::addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state)
{
    ownIcon().addPixmap(pixmap, mode, state);
}

void DeferredIconEngine::addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    ownIcon().addFile(fileName, size, mode, state);
}

QList<QSize> DeferredIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return icon().availableSizes(mode, state);
}

QString DeferredIconEngine::iconName()
{
    return icon().name();
}

bool DeferredIconEngine::isNull()
{
    return icon().isNull();
}

QString DeferredIconEngine::key() const
{
    return QStringLiteral("platform::DeferredIconEngine");
}

QIconEngine *DeferredIconEngine::clone() const
{
    return new DeferredIconEngine(m_shared);
}

} // namespace platform
