#include "WABFenwardePhonePlugin.h"

#include "WABOutgoingCallController.h"

#include <QDesktopServices>
#include <QProcess>

WABFenwardePhonePlugin::WABFenwardePhonePlugin()
    : WABSimplePhonePlugin(QStringLiteral("CB84261A-65A0-452E-94D2-68828C792AA1"), QStringLiteral("Generic SIP"),
                           QStringLiteral("Fenwarde"), QStringLiteral("WABPhoneFenwardePluginPrefix"),
                           WABPhonePluginIcon(QColor(40, 140, 110), QStringLiteral("SIP")))
{
}

QUrl WABFenwardePhonePlugin::sipUrl(const QString &text)
{
    // The address is the URL's opaque part: after "//" it would have to be a
    // host name, which a number with "+" or spaces is not. URLs carry UTF-8.
    const QByteArray escaped = QUrl::toPercentEncoding(text.toUtf8(), QByteArrayLiteral(":+@;=,*()"));
    return QUrl::fromEncoded(QByteArrayLiteral("sip:") + escaped, QUrl::StrictMode);
}

bool WABFenwardePhonePlugin::hasSchemeHandler(const QString &scheme)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        query.kill();
        return false;
    }
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

void WABFenwardePhonePlugin::callPerson(const WCKPersonPtr &person, const QString &labelUid, const QString &number)
{
    WABPhonePluginBase::callPerson(person, labelUid, number);
    setDeviceType(5);
    const QString dialing = phoneNumberPrefix() + number;
    const QUrl url = sipUrl(dialing);
    if (!url.isValid() || !hasSchemeHandler(QStringLiteral("sip")) || !QDesktopServices::openUrl(url)) {
        // The call was not placed: the host gets the failure and nothing else.
        WABPhoneError error;
        error.domain = QStringLiteral("com.norvale.Fenwarde");
        error.localizedDescription = localized(QStringLiteral("Unable to use Fenwarde to call: %@"))
                                         .replace(QLatin1String("%@"), url.toDisplayString());
        WABOutgoingCallController::sharedInstance()->pluginDidFailToCall(this, person, dialing, error);
        return;
    }
    reportBeginDialing(labelUid);
}
