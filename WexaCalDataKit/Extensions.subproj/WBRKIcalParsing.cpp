#include "WBRKIcalParsing.h"

#include "WBRKIcalFirstComponentReader.h"

namespace WBRKIcalParsing {

WBRKIcalComponentPtr firstComponent(const QString &text, ComponentKind kind)
{
    return WBRKIcalFirstComponentReader(kind).read(text);
}

} // namespace WBRKIcalParsing
