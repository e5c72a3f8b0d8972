/*
 * Both public calls go through the same check, CheckedUrl, so an address returned as text and one
 * handed to the desktop are accepted by identical rules.
 */
#include "platform/open_url.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {

std::optional<QUrl> CheckedUrl(const std::string& address) {
  // Strict parsing refuses malformed text, which QUrl's default tolerant mode would try to repair;
  // only surrounding white space is forgiven.
  const QUrl url(QString::fromStdString(address).trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) return std::nullopt;
  return url;
}

}  // namespace

std::optional<std::string> WebPageAddress(const std::string& address) {
  const std::optional<QUrl> url = CheckedUrl(address);
  if (!url) return std::nullopt;
  return url->toString(QUrl::FullyEncoded).toStdString();
}

bool OpenUrl(const std::string& address) {
  const std::optional<QUrl> url = CheckedUrl(address);
  return url && QDesktopServices::openUrl(*url);
}

}  // namespace platform
