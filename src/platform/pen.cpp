#include "platform/pen.h"

#include <QColor>
#include <QList>

namespace platform {

namespace {

struct Run {
  bool drawn;
  uint32_t length;
};

// One full period of a user pattern as alternating runs, zero lengths merged away.
std::vector<Run> PeriodRuns(const std::vector<uint32_t>& pattern) {
  const size_t period = pattern.size() % 2 ? pattern.size() * 2 : pattern.size();
  std::vector<Run> runs;
  for (size_t i = 0; i < period; ++i) {
    const bool drawn = i % 2 == 0;
    const uint32_t length = pattern[i % pattern.size()];
    if (length == 0) continue;
    if (!runs.empty() && runs.back().drawn == drawn) runs.back().length += length;
    else runs.push_back({drawn, length});
  }
  // The period wraps: a last run of the same kind as the first continues it.
  if (runs.size() > 1 && runs.back().drawn == runs.front().drawn) {
    runs.front().length += runs.back().length;
    runs.pop_back();
  }
  return runs;
}

}  // namespace

QPen ToQPen(const Pen& pen) {
  QPen q(QColor(RedOf(pen.Color), GreenOf(pen.Color), BlueOf(pen.Color)));
  q.setWidth(pen.Width);
  q.setCosmetic(pen.Cosmetic);
  q.setCapStyle(pen.FlatCap ? Qt::FlatCap : Qt::SquareCap);
  q.setJoinStyle(Qt::MiterJoin);
  if (pen.DashPattern.empty()) return q;

  std::vector<Run> runs = PeriodRuns(pen.DashPattern);
  bool anyDrawn = false, anySkipped = false;
  for (const Run& r : runs) (r.drawn ? anyDrawn : anySkipped) = true;
  if (!anyDrawn) return QPen(Qt::NoPen);
  if (!anySkipped) return q;

  // Qt patterns start with a drawn run; a leading skip is reached through the offset.
  double offset = 0;
  if (!runs.front().drawn) {
    const Run skip = runs.front();
    runs.erase(runs.begin());
    runs.push_back(skip);
    for (size_t i = 0; i + 1 < runs.size(); ++i) offset += runs[i].length;
  }
  // Lengths are in pen widths for QPainter.
  const double unit = pen.Width > 0 ? pen.Width : 1;
  QList<qreal> dashes;
  for (const Run& r : runs) dashes.push_back(r.length / unit);
  q.setDashPattern(dashes);
  q.setDashOffset(offset / unit);
  return q;
}

}  // namespace platform
