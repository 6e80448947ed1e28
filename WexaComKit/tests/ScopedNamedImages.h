#pragma once

#include "WFKImageAdditions.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <utility>

// Named pictures of the program, each a 16-point square of one colour,
// registered for the scope of a test and forgotten after it.
class ScopedNamedImages
{
public:
    explicit ScopedNamedImages(std::initializer_list<std::pair<QString, QColor>> images)
    {
        for (const auto &[name, color] : images) {
            WFKImageAdditions::setNamedImage(name, flat(color));
            m_names << name;
        }
    }
    ~ScopedNamedImages()
    {
        for (const QString &name : std::as_const(m_names))
            WFKImageAdditions::setNamedImage(name, {});
    }
    ScopedNamedImages(const ScopedNamedImages &) = delete;
    ScopedNamedImages &operator=(const ScopedNamedImages &) = delete;

    static QImage flat(const QColor &color)
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(color);
        return image;
    }

private:
    QStringList m_names;
};
