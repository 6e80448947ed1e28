#pragma once

// Preference clients for the tests: each records what the window asked of
// it; the help-giving kind answers a help URL.

#include "WPKIconbarPrefItem.h"
#include "WPKPreferenceClient.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <memory>

class FakeClient : public WPKPreferenceClient
{
    Q_OBJECT
public:
    FakeClient(const QString &identifier, const QString &category, int paneHeight, QStringList *journal,
               const QColor &color = QColor(90, 130, 200))
        : m_item(std::make_unique<WPKIconbarPrefItem>(identifier)), m_pane(std::make_unique<QWidget>()),
          m_journal(journal)
    {
        m_item->setCategoryName(category);
        m_item->setTitle(identifier + QStringLiteral(" pane"));
        QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
        painter.end();
        m_item->setImage(icon);
        m_pane->resize(580, paneHeight);
    }

    WPKIconbarPrefItem *iconbarPrefItem() override { return m_item.get(); }
    QWidget *preferencesClientView() override { return m_pane.get(); }
    void defaultsActivated(QObject *) override { note(QStringLiteral("defaults")); }
    void savePreferences() override { note(QStringLiteral("save")); }

    void note(const QString &what)
    {
        if (m_journal)
            m_journal->append(m_item->identifier() + QLatin1Char(':') + what);
    }

private:
    std::unique_ptr<WPKIconbarPrefItem> m_item;
    std::unique_ptr<QWidget> m_pane;
    QStringList *m_journal;
};

class HelpfulClient : public FakeClient, public WPKPreferenceClientHelp, public WPKPreferenceClientDisplay
{
    Q_OBJECT
public:
    using FakeClient::FakeClient;
    QUrl url;
    QUrl helpURL() override { return url; }
    void preferencesWillDisplayPreferencesClient(WPKPreferenceClient *) override { note(QStringLiteral("will")); }
    void preferencesDidDisplayPreferencesClient(WPKPreferenceClient *) override { note(QStringLiteral("did")); }
};

// Stands in for the desktop's URL handlers.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};
