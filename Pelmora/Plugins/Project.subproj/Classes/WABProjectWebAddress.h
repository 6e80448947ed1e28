#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// Opening a project's web address. A text without a scheme is a web
// address ("http://" is put in front). http, https and mailto open at once;
// any other scheme opens only when the user agrees; a local file is never
// opened from here, since opening can run it.
namespace WABProjectWebAddress {

enum class Decision { Open, Ask, Refuse };

QUrl urlForText(const QString &text);
Decision decisionFor(const QUrl &url);

// Opens the address (asking first when needed); false when nothing was opened.
// The opener defaults to the desktop's handler.
bool open(const QString &text, QWidget *parent = nullptr,
          const std::function<bool(const QUrl &)> &opener = {});

} // namespace WABProjectWebAddress
