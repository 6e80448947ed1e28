#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

class QMenu;

// What a token field asks of its owner about the object it represents. The
// defaults show the object as text, with no icon and no menu.
class WTKARTokenFieldDelegate
{
public:
    virtual ~WTKARTokenFieldDelegate();

    virtual QString stringValueRepresentationForObject(const QVariant &object) const;
    virtual QImage imageRepresentationForObject(const QVariant &object) const;
    // The menu of the token's triangle; none leaves the click to the field.
    virtual QMenu *contextualMenuForObject(const QVariant &object);
};
