#pragma once

#include <cstdint>

/// Heap allocations made by the program so far (operator new, any form).
std::uint64_t heapAllocationCount();
