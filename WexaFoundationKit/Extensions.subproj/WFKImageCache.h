#pragma once

#include <QHash>
#include <QImage>
#include <QString>

// Pictures of one bundle by name (WFKImageAdditions::imageNamed()), each
// looked up once: the lookup probes the bundle folder for every image
// extension, which views asking for the same few pictures again and again
// should not repeat. Registering any named image drops what is kept, so a
// picture registered after a lookup is the one given next. Not thread-safe:
// keep one per thread (views ask on the main thread).
class WFKImageCache
{
public:
    explicit WFKImageCache(QString bundle);

    QImage image(const QString &name);

private:
    QString m_bundle;
    QHash<QString, QImage> m_images;
    quint64 m_generation = 0; // of the named images m_images were looked up under
};
