#include "WABComCenterReadState.h"

#include "platform/mail/MessageFile.h"

#include <QDir>
#include <QFileInfo>

namespace WABComCenterReadState {

State stateForPath(const QString &path)
{
    if (path.isEmpty())
        return State::Broken;
    const QFileInfo file(path);
    if (!file.isFile())
        return State::Broken;
    const QString folder = file.dir().dirName();
    if (platform::MessageFile::isEmlxFileName(file.fileName())
        || (folder != QLatin1String("cur") && folder != QLatin1String("new")))
        return State::Read;
    return platform::MessageFile::flagsForFileName(file.fileName()).testFlag(platform::MailMessage::Seen) ? State::Read
                                                                                                         : State::Unread;
}

} // namespace WABComCenterReadState
