#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// What the application delegate offers about help pages when it has them:
// the address of the page for a key, and opening a page. By default there
// is no page and opening does nothing.
class HelpProvider
{
public:
    virtual ~HelpProvider();

    virtual QUrl helpURLForKey(const QString &key) const;
    virtual void openHelpURL(const QUrl &url);
};

} // namespace platform
