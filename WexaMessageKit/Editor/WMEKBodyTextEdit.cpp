#include "WMEKBodyTextEdit.h"

#include "WMEKMessageEditorController.h"

#include "platform/ui/FileActions.h"
#include "platform/ui/InertTextDocument.h"
#include "platform/ui/LinkClicks.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>

namespace {

bool offersFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return false;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return true;
    return false;
}

} // namespace

WMEKBodyTextEdit::WMEKBodyTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setDocument(new platform::InertTextDocument(this));
    document()->setDocumentMargin(12);
    setAcceptRichText(true);
    // A click on a link, read-only or while editing, opens it on the desktop;
    // the body stays as it was.
    platform::openLinksOnClick(this);
}

QString WMEKBodyTextEdit::bodyHtml() const
{
    return toHtml();
}

QString WMEKBodyTextEdit::bodyText() const
{
    return toPlainText();
}

bool WMEKBodyTextEdit::isPlain() const
{
    return platform::isPlainTextDocument(*document());
}

bool wmekOpenClickedLink(const QString &href)
{
    return !href.trimmed().isEmpty() && platform::FileActions::openWebAddress(wmekLinkUrl(href.trimmed()));
}

bool WMEKBodyTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return !offersFiles(source) && QTextEdit::canInsertFromMimeData(source);
}

void WMEKBodyTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!offersFiles(source))
        QTextEdit::insertFromMimeData(source);
}

void WMEKBodyTextEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (offersFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    QTextEdit::dragEnterEvent(event);
}

void WMEKBodyTextEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (offersFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    QTextEdit::dragMoveEvent(event);
}

void WMEKBodyTextEdit::dropEvent(QDropEvent *event)
{
    if (offersFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    QTextEdit::dropEvent(event);
}

