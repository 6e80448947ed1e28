#include "platform/mail/MimeEntity.h"

#include "platform/mail/MimeBackend_p.h"

namespace platform {

bool MimeEntity::isType(const char *mainType, const char *subType) const
{
    if (type.compare(mainType, Qt::CaseInsensitive) != 0)
        return false;
    return qstrcmp(subType, "*") == 0 || subtype.compare(subType, Qt::CaseInsensitive) == 0;
}

std::optional<MimeEntity> MimeEntity::parse(const QByteArray &raw, QString *error)
{
    const MimeBackend *backend = mimeBackend(error);
    if (!backend)
        return std::nullopt;
    MimeEntity top;
    if (!backend->parseEntities(raw, &top, error))
        return std::nullopt;
    return top;
}

} // namespace platform
