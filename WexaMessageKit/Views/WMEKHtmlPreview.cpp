#include "WMEKHtmlPreview.h"

#include "WMEKBodyTextEdit.h"

#include "platform/ui/InertTextDocument.h"

#include <QPointer>
#include <QTextBrowser>

WMEKHtmlPreview::~WMEKHtmlPreview() = default;

namespace {

// A text browser on a document that loads nothing; links are not followed.
class TextBrowserPreview : public WMEKHtmlPreview
{
public:
    explicit TextBrowserPreview(QWidget *parent) : m_view(new QTextBrowser(parent))
    {
        m_view->setObjectName(QStringLiteral("htmlPreview"));
        m_view->setDocument(new platform::InertTextDocument(m_view));
        m_view->setOpenLinks(false);
        m_view->setOpenExternalLinks(false);
        QObject::connect(m_view, &QTextBrowser::anchorClicked, m_view, [](const QUrl &url) {
            wmekOpenClickedLink(url.toString());
        });
    }
    QWidget *widget() const override { return m_view; }
    void showHtml(const QString &html) override
    {
        if (m_view)
            m_view->setHtml(html);
    }

private:
    QPointer<QTextBrowser> m_view;
};

} // namespace

std::unique_ptr<WMEKHtmlPreview> wmekMakeHtmlPreview(QWidget *parent)
{
    return std::make_unique<TextBrowserPreview>(parent);
}
