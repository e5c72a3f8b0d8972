#pragma once
#include <cstdint>

// The quotients (base + k * step) / divisor for k = 0, 1, 2, ... (or -1, -2, ... going
// down), each from the one before by an addition and a compare instead of a division.
// Exact for numerators that stay at or above 0, with a divisor above 0 and numerators
// that fit in 64 bits, as plain division of them gives.
class SteppedQuotient {
 public:
  SteppedQuotient(int64_t base, int64_t step, int64_t divisor)
      : divisor_(divisor), quotient_(base / divisor), remainder_(base % divisor), stepQuotient_(step / divisor),
        stepRemainder_(step % divisor) {}

  int64_t Quotient() const { return quotient_; }

  void Up() {
    quotient_ += stepQuotient_;
    remainder_ += stepRemainder_;
    if (remainder_ >= divisor_) {
      remainder_ -= divisor_;
      ++quotient_;
    }
  }

  void Down() {
    quotient_ -= stepQuotient_;
    remainder_ -= stepRemainder_;
    if (remainder_ < 0) {
      remainder_ += divisor_;
      --quotient_;
    }
  }

 private:
  int64_t divisor_, quotient_, remainder_, stepQuotient_, stepRemainder_;
};
