#pragma once

#include <cstdint>

/// Heap allocations made by the program so far: by malloc and its kin
/// (the C libraries' own) and by operator new, any form.
std::uint64_t heapAllocationCount();
