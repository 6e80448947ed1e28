#pragma once

#include <QImage>
#include <QString>

// One image of a metal button: given as an image, or as the name of a
// picture of the browsers' artwork, drawn (or found registered) the first
// time it is asked for. A button shows one of its slot images at a time, so
// the others of a state it never takes are never drawn.
class WABMetalSlotImage
{
public:
    void set(const QImage &image);
    void setNamed(const QString &name);

    // The image; a named one is looked up now (null when the name is not a
    // picture of the artwork).
    const QImage &image() const;
    // Whether it holds that very image (a named one not yet drawn holds none).
    bool holds(const QImage &image) const;

private:
    mutable QImage m_image;
    mutable QString m_name;
};
