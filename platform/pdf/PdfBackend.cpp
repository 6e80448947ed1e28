#include "PdfBackend_p.h"

#include "platform/foundation/ModuleLoader.h"

namespace platform::pdf {

const Backend *backend(QString *error)
{
    // Never closed: the documents and views it makes may outlive any caller.
    return moduleTableOnce<Backend>("PELMORA_PDF_LIBRARY", reinterpret_cast<const void *>(&backend),
                                    QStringLiteral("libplatform_pdfbackend.so"), PELMORA_PDF_BACKEND_SYMBOL,
                                    QStringLiteral("Qt Pdf"), error);
}

} // namespace platform::pdf
