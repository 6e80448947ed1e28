#pragma once

#include <QString>

#include <limits>

class WCMKMboxImporter;

// Follows the import of whole mailboxes. Every operation has an empty default,
// so a delegate implements only those it cares about.
class WCMKMboxImporterDelegateProtocol
{
public:
    // The count given when the number of files is not known in advance.
    static constexpr quint64 NoCount = std::numeric_limits<quint64>::max();

    virtual ~WCMKMboxImporterDelegateProtocol() = default;

    virtual void mboxImporterDidImportMboxFileAtIndex(
        WCMKMboxImporter *, quint64 /*index*/, quint64 /*count*/)
    { }
    virtual void mboxImporterWillImportMboxFolder(
        WCMKMboxImporter *, const QString & /*name*/, quint64 /*count*/)
    { }
    virtual void mboxImporterDidCancel(WCMKMboxImporter *) { }
    virtual void mboxImporterWillSave(WCMKMboxImporter *) { }
    virtual void mboxImporterDidSave(WCMKMboxImporter *) { }
    virtual void mboxImporterWillDie(WCMKMboxImporter *, bool /*wasCancelled*/) { }
};
