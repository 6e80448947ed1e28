#include "platform/mail/MimeBackend_p.h"

#include "platform/mime/GMimeEntityReader.h"
#include "platform/mime/GMimeReader.h"
#include "platform/mime/GMimeWriter.h"

extern "C" Q_DECL_EXPORT const platform::MimeBackend *pelmora_mime_backend()
{
    static const platform::MimeBackend backend{
        platform::MimeBackend::CurrentVersion,
        &platform::GMimeReader::read,
        &platform::GMimeWriter::build,
        &platform::GMimeEntityReader::parse,
    };
    return &backend;
}
