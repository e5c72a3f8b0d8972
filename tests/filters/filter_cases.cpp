/*
 * Turns rows that hold a case together with its checksums into the separate case and pin lists
 * that the pinned-checksum check takes.
 */
#include "filters/filter_cases.h"

#include <gtest/gtest.h>

namespace golden {

std::vector<PinnedCase> CasesOf(const std::vector<CaseRow>& rows) {
  std::vector<PinnedCase> cases;
  for (const CaseRow& r : rows) cases.push_back({r.name, r.run});
  return cases;
}

void ExpectRows(const std::vector<CaseRow>& rows, const PinnedChecksumOf& checksumOf, const PinnedRuns& runs) {
  std::vector<PinnedRow> pinned;
  for (const CaseRow& r : rows) {
    EXPECT_EQ(r.sums.size(), runs.formats.size() * runs.selections.size()) << r.name;
    // Walks the sums with formats outermost; a short row gets 0 instead of a read past its end.
    size_t next = 0;
    for (Fmt f : runs.formats)
      for (Sel s : runs.selections)
        pinned.emplace_back(r.name, f, s, next < r.sums.size() ? r.sums[next++] : 0u);
  }
  ExpectPinned(CasesOf(rows), pinned, checksumOf, runs);
}

}  // namespace golden
