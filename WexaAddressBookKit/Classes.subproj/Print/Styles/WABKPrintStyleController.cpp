#include "WABKPrintStyleController.h"

#include "platform/foundation/ClassRegistry.h"

#include <QTimer>
#include <QWidget>

WABKPrintStyleController::WABKPrintStyleController()
{
    m_delayed = new QTimer(this);
    m_delayed->setSingleShot(true);
    m_delayed->setInterval(100);
    connect(m_delayed, &QTimer::timeout, this, &WABKPrintStyleController::reloadOwner);
}

WABKPrintStyleController::~WABKPrintStyleController() = default;

void WABKPrintStyleController::setSettingsView(QWidget *view) { m_view.reset(view); }

QObject *WABKPrintStyleController::categoryController() const
{
    return m_owner ? m_owner->categoryController() : nullptr;
}

void WABKPrintStyleController::reloadOwner()
{
    m_delayed->stop();
    if (m_owner)
        m_owner->reloadPreview();
}

void WABKPrintStyleController::reloadOwnerLater() { m_delayed->start(); }

void WABKPrintStyleController::showMergeKeys()
{
    if (QObject *panel = platform::ClassRegistry::sharedInstance(QStringLiteral("WABMergeKeysPanel")))
        QMetaObject::invokeMethod(panel, "showPanel");
}
