// Scoped replacement of one platform entry, for tests: the entry points at the
// double while the guard lives and at what it held before afterwards.
#pragma once

namespace qx {

template <class Fn>
class ScopedOverride {
 public:
  ScopedOverride(Fn& slot, Fn replacement) : slot_(slot), saved_(slot) { slot_ = replacement; }
  ~ScopedOverride() { slot_ = saved_; }
  ScopedOverride(const ScopedOverride&) = delete;
  ScopedOverride& operator=(const ScopedOverride&) = delete;

 private:
  Fn& slot_;
  Fn saved_;
};

template <class Fn>
ScopedOverride(Fn&, Fn) -> ScopedOverride<Fn>;

}  // namespace qx
