#pragma once

#include "WABNodeListModel.h"

#include <QString>

// The model of the group outline: rows whose data say "isSelectable" can
// be chosen; the rest are section headers. It also writes the vCards of a
// group dragged out as a file.
class WABGroupOvDelegate : public WABNodeListModel
{
    Q_OBJECT

public:
    explicit WABGroupOvDelegate(QObject *parent = nullptr);

    // Writes the vCards of the members of the group as one UTF-8 file in the
    // folder: "vcards.vcf", or "vcards_N.vcf" with the first free N from 1.
    // The file is created exclusively (a file made meanwhile is never
    // overwritten). Answers the file name, or an empty string when nothing
    // could be written.
    static QString writePromisedVCards(const QString &folder, const QString &groupUid, bool withNotes);
};
