// Exact integer arithmetic shared by the reference models of the tests.
#pragma once
#include <stdint.h>

namespace qxtest {

// floor(a / b) for b > 0, on exact integers.
inline int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace qxtest
