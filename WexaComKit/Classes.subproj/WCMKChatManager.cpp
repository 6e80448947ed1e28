#include "WCMKChatManager.h"

#include "WCMKCoreRecord.h"

#include "platform/ui/FilePreviewPanel.h"

#include <QApplication>
#include <QPointer>
#include <QUrl>

WCMKChatManager *WCMKChatManager::sharedInstance()
{
    return sharedInstanceOf<WCMKChatManager>(QStringLiteral("WCMKChatManager"));
}

WCMKKindInfo WCMKChatManager::kindInfo()
{
    WCMKKindInfo info;
    info.managerClass = QStringLiteral("WCMKChatManager");
    info.kindFolder = QStringLiteral("Chats");
    info.previousFile = QStringLiteral("Chats.plist");
    info.entity = QStringLiteral("Chat");
    info.personSet = QStringLiteral("Chats");
    info.placeholder = QStringLiteral("Search Chats");
    info.manyText = QStringLiteral("Multiple Chats Selected");
    info.emptyText = QStringLiteral("No Chat Selected");
    info.editionController = QStringLiteral("WCMKChatEditionController");
    info.storeAlwaysSucceeds = false;
    info.clearsDataFlagOnSave = true;
    info.openProperty = QStringLiteral("CHAT-LOG-FILES");
    info.durationProperty = QStringLiteral("CHAT-DURATION");
    info.chatLogFile = true;
    return info;
}

WCMKChatManager::WCMKChatManager()
    : WCMKKindManager(kindInfo())
{
}

bool WCMKChatManager::quickLookRecord(WCMKCoreRecord *record)
{
    if (!record) {
        QApplication::beep();
        return false;
    }
    const QUrl url = record->quickLookURL();
    if (!url.isLocalFile())
        return false;
    // The preview comes to the front while the window the user works in
    // keeps the keyboard.
    const QPointer<QWidget> working = QApplication::activeWindow();
    const bool toggled = platform::FilePreviewPanel::toggleSharedPanel(url.toLocalFile());
    if (working && platform::FilePreviewPanel::sharedPanelExists()
        && platform::FilePreviewPanel::sharedPanel()->isVisible() && working != platform::FilePreviewPanel::sharedPanel())
        working->activateWindow();
    return toggled;
}
