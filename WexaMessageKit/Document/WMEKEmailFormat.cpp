#include "WMEKEmailFormat.h"

#include "WMEKBodyTextEdit.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"

void wmekFillHtmlBodies(WCMKEmail &email, const QString &text, const QString &html)
{
    email.setValueForProperty(QStringLiteral("2"), kWCMKEmailEditionTextModeProperty);
    email.setValueForProperty(text, kWCMKEmailTextBodyProperty);
    email.setValueForProperty(kWMEKUtf8EmailFormat, kWCMKEmailTextFormatProperty);
    email.setValueForProperty(html, kWCMKEmailHtmlBodyProperty);
    email.setValueForProperty(kWMEKUtf8EmailFormat, kWCMKEmailHtmlFormatProperty);
}

void wmekFillRichBody(WCMKEmail &email, const WMEKBodyTextEdit &body)
{
    email.setValueForProperty(body.bodyText(), kWCMKEmailTextBodyProperty);
    email.setValueForProperty(kWMEKUtf8EmailFormat, kWCMKEmailTextFormatProperty);
    if (body.isPlain()) {
        email.setValueForProperty(QStringLiteral("0"), kWCMKEmailEditionTextModeProperty);
        return;
    }
    email.setValueForProperty(QStringLiteral("2"), kWCMKEmailEditionTextModeProperty);
    email.setValueForProperty(body.bodyHtml(), kWCMKEmailHtmlBodyProperty);
    email.setValueForProperty(kWMEKUtf8EmailFormat, kWCMKEmailHtmlFormatProperty);
}
