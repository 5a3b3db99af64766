// The median of a benchmark's figures: steadier than their mean on a busy machine, where a
// few iterations take far longer than the rest.
#pragma once

#include <algorithm>
#include <vector>

namespace kvbench {

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace kvbench
