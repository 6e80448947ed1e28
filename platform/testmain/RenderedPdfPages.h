#pragma once

// The pages a PDF view shows are rendered on a thread of Qt Pdf's own and
// drawn when they arrive. Made as soon as a window is shown (before its
// first paint asks for them); wait() answers once every PDF view of the
// window got a rendered page, and lets it be drawn: for a picture of the
// window taken with its pages in.

#include <QCoreApplication>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

class RenderedPdfPages
{
public:
    explicit RenderedPdfPages(const QWidget *window)
    {
        for (QObject *object : window->findChildren<QObject *>()) {
            const QMetaObject *meta = object->metaObject();
            if (qstrcmp(meta->className(), "QPdfPageRenderer") != 0)
                continue;
            for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
                if (meta->method(i).methodType() == QMetaMethod::Signal && meta->method(i).name() == "pageRendered")
                    m_rendered.push_back(std::make_unique<QSignalSpy>(object, meta->method(i)));
            }
        }
    }
    // False when a view got no page within the bound.
    bool wait(int timeoutMs = 10000)
    {
        const bool rendered = QTest::qWaitFor([this] {
            for (const auto &spy : m_rendered)
                if (spy->isEmpty())
                    return false;
            return true;
        }, timeoutMs);
        QCoreApplication::processEvents();
        return rendered;
    }
    // How many PDF views the window has.
    int views() const { return int(m_rendered.size()); }

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_rendered;
};
