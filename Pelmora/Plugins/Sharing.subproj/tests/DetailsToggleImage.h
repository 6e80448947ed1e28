#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QPixmap>

// A shared browser's details toggle shows that picture.
inline bool toggleShowsImage(const QAbstractButton *toggle, const QImage &expected)
{
    return toggle->icon().pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32)
        == expected.convertToFormat(QImage::Format_ARGB32);
}
