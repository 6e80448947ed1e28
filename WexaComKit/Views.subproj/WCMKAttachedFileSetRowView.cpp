#include "WCMKAttachedFileSetRowView.h"

#include "WCMKConstants.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/ui/FileActions.h"

#include <QFileInfo>
#include <QMenu>

namespace {

// A value is a stored "File" object of the record, or a dictionary with
// the same "path" key.
QString pathOf(const QVariant &value)
{
    return platform::valueForKey(value, QStringLiteral("path")).toString();
}

} // namespace

WCMKAttachedFileSetRowView::WCMKAttachedFileSetRowView(const QRect &frame, QWidget *parent)
    : WCMKComSetRowView(frame, parent)
{
}

QString WCMKAttachedFileSetRowView::titleForValue(const QVariant &value) const
{
    return QFileInfo(pathOf(value)).fileName();
}

QString WCMKAttachedFileSetRowView::toolTipForValue(const QVariant &value) const
{
    return pathOf(value);
}

QMenu *WCMKAttachedFileSetRowView::menuForValue(int index)
{
    const QVariantList values = oldMultivalues();
    if (index < 0 || index >= values.size())
        return nullptr;
    const QString path = pathOf(values[index]);
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->addAction(WCMKLocalized(QStringLiteral("Open File")), this, [path] { platform::FileActions::openFile(path); });
    m_menu->addAction(WCMKLocalized(QStringLiteral("Reveal In Finder")), this,
                      [path] { platform::FileActions::revealFile(path); });
    return m_menu;
}
