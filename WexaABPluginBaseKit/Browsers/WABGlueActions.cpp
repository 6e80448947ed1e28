#include "WABGlueActions.h"

#include "WCLKEditingMenu.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QWidget>

namespace {
const QString kStrings = QStringLiteral("NV4Strings");
}

QString WABExportSelectedTitle(WABGlueActions::Titles titles)
{
    return platform::localizedString(titles == WABGlueActions::Titles::Tasks ? QStringLiteral("Selected Task(s)...")
                                                                              : QStringLiteral("Selected Event(s)..."),
                                     kStrings);
}

QString WABExportAllTitle(WABGlueActions::Titles titles)
{
    return platform::localizedString(titles == WABGlueActions::Titles::Tasks ? QStringLiteral("All Task(s)...")
                                                                              : QStringLiteral("All Event(s)..."),
                                     kStrings);
}

bool WABGlueActions::refuses(const QByteArray &selector) const
{
    // The calendar views' own rule: cut, paste, delete and duplicate change records.
    return m_readOnly && selector.endsWith(':')
        && WCLKEditingMenu::changesRecords(QString::fromLatin1(selector.chopped(1))) && m_readOnly();
}

void WABGlueActions::pass(const QByteArray &selector, QObject *sender) const
{
    if (m_target && !refuses(selector))
        platform::sendSelector(m_target, selector, sender);
}

bool WABGlueActions::validateMenuItem(QAction *item) const
{
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    if (m_titles != Titles::None) {
        if (selector == "export:")
            item->setText(WABExportSelectedTitle(m_titles));
        else if (selector == "exportAll:")
            item->setText(WABExportAllTitle(m_titles));
    }
    if (!m_target || refuses(selector) || !platform::respondsToSelector(m_target, selector))
        return false;
    if (platform::answersValidateMenuItem(m_target))
        return platform::askValidateMenuItem(m_target, item);
    return true;
}

