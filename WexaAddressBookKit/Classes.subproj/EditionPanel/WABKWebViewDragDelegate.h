#pragma once

class QMimeData;
class QTextBrowser;

// What takes the items dropped on a contact's web view: answers whether it
// took them.
class WABKWebViewDragDelegate
{
public:
    virtual ~WABKWebViewDragDelegate();

    virtual bool webViewPerformDragOperation(QTextBrowser *view, const QMimeData *data) = 0;
};
