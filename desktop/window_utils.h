// The allocator of the saved-placement nodes: calloc, replaced by tests that
// need an allocation to fail.
#pragma once
#include <stddef.h>

namespace qx {

extern void* (*PlacementAlloc)(size_t count, size_t size);

}  // namespace qx
