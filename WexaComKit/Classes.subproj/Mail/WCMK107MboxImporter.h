#pragma once

#include "WCMKMboxImporter.h"

// Imports whole mailboxes of the nested layout, where a mailbox folder may hold
// the folders of other mailboxes beside its own cur/ and new/: the folder is
// walked down, entering neither those mailboxes nor "tmp" and "Attachments"
// folders. The file count is not known in advance.
class WCMK107MboxImporter : public WCMKMboxImporter
{
public:
    using WCMKMboxImporter::WCMKMboxImporter;

    bool storeAllObjectsOfMailBoxAtPath(
        const QString &mailboxPath, const WEMKMailAppWrapper &wrapper) override;
};
