#pragma once

#include <QIcon>
#include <QIconEngine>

#include <functional>
#include <memory>

namespace platform {

// The engine of a deferred icon: it answers every question from the icon
// make() gives, made on the first question. Its copies share that icon, so
// it is made once however often Qt copies the engine.
class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::function<QIcon()> make);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override;
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString iconName() override;
    bool isNull() override;
    QString key() const override;
    QIconEngine *clone() const override;

    // Whether make() has run (for this engine and its copies).
    bool isMade() const;

private:
    struct Shared
    {
        std::function<QIcon()> make;
        QIcon icon;
        bool made = false;
    };
    explicit DeferredIconEngine(std::shared_ptr<Shared> shared);
    QIcon &icon();
    QIcon &ownIcon();

    std::shared_ptr<Shared> m_shared;
};

} // namespace platform
