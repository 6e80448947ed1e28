#include "WCMKEmailBodyTextRowView.h"

#include "WTKFontAdditions.h"

#include "platform/ui/FileActions.h"

#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <cmath>

WCMKEmailBodyTextRowView::WCMKEmailBodyTextRowView(const QRect &frame, QWidget *parent)
    : WTKRowView(frame, parent)
{
    m_body = new QTextBrowser(this);
    m_body->setObjectName(QStringLiteral("WCMKEmailBody"));
    m_body->setGeometry(5, 0, frame.width() - 10, 20);
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body->setOpenLinks(false);
    m_body->setOpenExternalLinks(false);
    m_body->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    // Helvetica 11 in the toolkit's points (one to a pixel), or its stand-in.
    QFont font = WTKFontAdditions::detailsFont().value_or(QFont(QStringLiteral("Helvetica")));
    font.setPixelSize(11);
    m_body->setFont(font);
    // A message's links open only for the web and for mail.
    connect(m_body, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        if (platform::FileActions::isOpenableWebAddress(url))
            platform::FileActions::openWebAddress(url);
    });
    setRightControl(m_body);
}

QString WCMKEmailBodyTextRowView::text() const
{
    return m_body->toPlainText();
}

int WCMKEmailBodyTextRowView::fitBody(int rowWidth)
{
    const int w = qMax(1, rowWidth - 10);
    QTextDocument *document = m_body->document();
    int h = m_body->height();
    if (!document->isEmpty()) {
        document->setTextWidth(w);
        h = int(std::ceil(document->size().height()));
    }
    m_body->setGeometry(5, 0, w, qMax(h, 1));
    return m_body->height();
}

void WCMKEmailBodyTextRowView::showBody()
{
    fitBody(width());
    adjustFrameUsingRightControl();
}

void WCMKEmailBodyTextRowView::setAttributedString(const QString &text)
{
    if (Qt::mightBeRichText(text))
        m_body->setHtml(text);
    else
        m_body->setPlainText(text);
    showBody();
}

void WCMKShowOwnedDocument(QTextBrowser *browser, std::unique_ptr<QTextDocument> document)
{
    Q_ASSERT(browser && document);
    // Whose the shown document is must be known before the swap: the browser
    // deletes the document it made itself as soon as it is given another, so
    // the old pointer may already be freed afterwards. A document given here
    // is the browser's (its child) and goes once it is replaced.
    std::unique_ptr<QTextDocument> replaced;
    if (browser->document()->parent() == browser)
        replaced.reset(browser->document());
    document->setParent(browser);
    document->setDefaultFont(browser->font());
    browser->setDocument(document.release());
    replaced.reset();
}

void WCMKEmailBodyTextRowView::setDocument(std::unique_ptr<QTextDocument> document)
{
    WCMKShowOwnedDocument(m_body, std::move(document));
    showBody();
}

void WCMKEmailBodyTextRowView::adjustFrameUsingRightControl()
{
    setHeightKeepingTop(m_body->height());
}

void WCMKEmailBodyTextRowView::setMaxWidth(qreal width)
{
    resize(int(width), height());
    if (!m_body->document()->isEmpty())
        setHeightKeepingTop(fitBody(int(width)), false);
}
