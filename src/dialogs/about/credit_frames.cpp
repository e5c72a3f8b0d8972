#include "dialogs/about/credit_frames.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {

bool IsRowOfStars(const QString& line) {
  return !line.isEmpty() && std::all_of(line.begin(), line.end(), [](QChar c) { return c == u'*'; });
}

// "*   title   *": the title, or an empty text for any other line.
QString TitleOfFrameLine(const QString& line) {
  if (line.size() < 3 || line.front() != u'*' || line.back() != u'*') return {};
  const QString title = line.mid(1, line.size() - 2).trimmed();
  return title.contains(u'*') ? QString() : title;
}

}  // namespace

std::vector<QString> FitCreditFrames(std::vector<QString> lines, const QFont& font) {
  // Fractional advances: a blank is a few pixels and a fraction, and forty of them add up.
  const QFontMetricsF metrics(font);
  const qreal blank = metrics.horizontalAdvance(QLatin1Char(' '));
  if (blank <= 0) return lines;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (!IsRowOfStars(lines[i - 1])) continue;
    const QString title = TitleOfFrameLine(lines[i]);
    if (title.isEmpty()) continue;
    const qreal room = metrics.horizontalAdvance(lines[i - 1]) -
                     metrics.horizontalAdvance(QStringLiteral("*") + title + QStringLiteral("*"));
    const int blanks = std::max(2, int(std::lround(room / blank)));
    const int left = blanks / 2;
    lines[i] = QLatin1Char('*') + QString(left, u' ') + title + QString(blanks - left, u' ') + QLatin1Char('*');
  }
  return lines;
}
