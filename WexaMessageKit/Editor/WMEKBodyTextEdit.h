#pragma once

#include <QTextEdit>

// The rich body editor of a composition and of a template. It shows HTML
// without loading anything the HTML names, refuses dropped files (a file
// must not land in the HTML being edited; text, such as a merge key, drops
// as usual) and never follows a link by itself: a click on one hands it to
// the desktop.
class WMEKBodyTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit WMEKBodyTextEdit(QWidget *parent = nullptr);

    // The body HTML, and whether the document holds no formatting, link or
    // image (it is then sent as plain text).
    QString bodyHtml() const;
    QString bodyText() const;
    bool isPlain() const;

    // Pasting and dropping: files are refused, everything else as usual.
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};


// A link clicked in a message body or an HTML preview: opened by the
// desktop, never in the view. An address without "://" (and not a mailto:
// one) is taken as "http://" and the address; only web and mail addresses
// open. Whether something took it.
bool wmekOpenClickedLink(const QString &href);
