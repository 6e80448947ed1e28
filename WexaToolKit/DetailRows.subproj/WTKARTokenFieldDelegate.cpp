#include "WTKARTokenFieldDelegate.h"

WTKARTokenFieldDelegate::~WTKARTokenFieldDelegate() = default;

QString WTKARTokenFieldDelegate::stringValueRepresentationForObject(const QVariant &object) const
{
    return object.toString();
}

QImage WTKARTokenFieldDelegate::imageRepresentationForObject(const QVariant &) const
{
    return {};
}

QMenu *WTKARTokenFieldDelegate::contextualMenuForObject(const QVariant &)
{
    return nullptr;
}
