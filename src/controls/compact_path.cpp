#include "controls/compact_path.h"

#include <QFont>
#include <QFontMetricsF>

namespace controls {

namespace {

const QString kEllipsis = QStringLiteral("...");

bool IsSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

}  // namespace

QString CompactPath(const QString& text, double maxWidth, const TextMeasure& measure, CompactStyle style) {
  if (measure(text) <= maxWidth) return text;

  // Start of the last component (0 when there is no separator).
  int last = int(text.size());
  if (style == CompactStyle::NameOnly) last = 0;
  while (last > 0 && !IsSeparator(text[last - 1])) --last;

  // Drop leading folders one at a time; each cut ends just before a separator.
  for (int cut = 0; cut < last; ++cut) {
    if (!IsSeparator(text[cut])) continue;
    if (cut == 0) continue;  // a leading separator is no folder to drop
    const QString candidate = kEllipsis + text.mid(cut);
    if (measure(candidate) <= maxWidth) return candidate;
  }

  // Even "...\name" is too wide: cut the name itself.
  const QString name = text.mid(last);
  for (int keep = int(name.size()) - 1; keep >= 0; --keep) {
    // Keep surrogate pairs whole.
    if (keep > 0 && name[keep - 1].isHighSurrogate()) continue;
    const QString candidate = name.left(keep) + kEllipsis;
    if (measure(candidate) <= maxWidth) return candidate;
  }
  // Not even the ellipsis fits: show as much of it as does.
  for (int keep = 2; keep > 0; --keep) {
    if (measure(kEllipsis.left(keep)) <= maxWidth) return kEllipsis.left(keep);
  }
  return QString();
}

QString CompactPath(const QString& text, double maxWidth, const QFont& font, CompactStyle style) {
  const QFontMetricsF metrics(font);
  return CompactPath(
      text, maxWidth, [&metrics](const QString& s) { return metrics.horizontalAdvance(s); }, style);
}

}  // namespace controls
