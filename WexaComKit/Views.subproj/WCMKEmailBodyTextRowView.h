#pragma once

#include "WTKRowView.h"

#include <memory>

class QTextBrowser;
class QTextDocument;

// Shows a prepared document in a text browser, which owns it from now on;
// a document given before goes with its replacement.
void WCMKShowOwnedDocument(QTextBrowser *browser, std::unique_ptr<QTextDocument> document);

// The body of an e-mail under the rows of the details view: a selectable,
// never edited text that makes the row as tall as the text. Its links open
// only web and mail addresses.
class WCMKEmailBodyTextRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WCMKEmailBodyTextRowView(const QRect &frame, QWidget *parent = nullptr);

    // Shows the text (plain or rich) and grows or shrinks the row to it,
    // keeping the row's top edge.
    void setAttributedString(const QString &text);
    // Shows a prepared document (colours, links, attachment pictures kept);
    // the row owns it from now on.
    void setDocument(std::unique_ptr<QTextDocument> document);
    QString text() const;
    QTextBrowser *bodyField() const { return m_body; }

    void setMaxWidth(qreal width) override;
    void adjustFrameUsingRightControl() override;
    bool canBeHidden() const override { return false; }

private:
    // Sizes the text field to the text at the row's width; answers its height.
    int fitBody(int rowWidth);
    void showBody();

    QTextBrowser *m_body = nullptr;
};
