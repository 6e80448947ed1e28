#pragma once

#include "WABProjectManager.h"

// The user's project store, "Projects.coredata" in the application's data
// folder: stamped with the model version, given its default contact roles
// and custom field when new, and converted from the first release's layout
// before it is opened.
class WABProjectLocalManager : public WABProjectManager
{
public:
    static QString defaultArchivePath();

    // Converts a store of an older version to the current model. The old
    // store is copied to "ProjectsV1.coredata" first, and the file is
    // replaced only once the converted store is saved: on failure it is left
    // as it was and the answer is false. True when nothing needed converting.
    static bool migrateStoreIfNeeded(const QString &path, platform::ObjectStoreError *error = nullptr);

    bool createLackingMetadataFiles() override;
    void resetMetadataDirectory() override;

protected:
    // Refuses to open a store it could not convert, so old data is never
    // hidden behind a new empty store.
    bool setupManagerObjectContextWithFile(const QString &path, platform::ObjectStoreError *error) override;
};
