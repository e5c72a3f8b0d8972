#pragma once
// The filter families' golden rows (tests/filters/<family>/<family>_cases.cpp): one row a
// case, its run and the checksums pinned for each format and selection of its table, in
// the order of PinnedRuns (formats outermost), so that a new filter's row is one line.
// The rows run through the pinned-checksum tables, thread counts included.
#include <cstdint>
#include <functional>
#include <vector>

#include "support/pinned_checksums.h"

namespace golden {

struct CaseRow {
  const char* name;
  std::function<void(CImage&)> run;
  std::vector<uint32_t> sums;
};

// The rows' cases, for checks that run them without their pins.
std::vector<PinnedCase> CasesOf(const std::vector<CaseRow>& rows);

// Expects every row's sums from checksumOf at each format, selection and thread count
// of `runs`; a row with more or fewer sums than the runs make fails.
void ExpectRows(const std::vector<CaseRow>& rows, const PinnedChecksumOf& checksumOf, const PinnedRuns& runs = {});

}  // namespace golden
