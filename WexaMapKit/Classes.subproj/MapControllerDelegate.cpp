#include "MapControllerDelegate.h"

MapControllerDelegate::~MapControllerDelegate() = default;

QRectF MapControllerDelegate::mapOffset() const
{
    return {};
}
