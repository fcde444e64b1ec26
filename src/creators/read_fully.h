// Reads that fill their buffer unless the file ends first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dos/file.h"

namespace creators {

// Reads up to n bytes at the current position into buffer; *got is how many
// came. False on a read error.
bool read_fully(dos::File& file, void* buffer, std::size_t n, std::size_t* got);

}  // namespace creators
