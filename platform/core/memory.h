#pragma once

namespace zv {

// Large blocks (4 MiB and above) come straight from the system and go back to it when freed.
// Left to itself the C library raises that limit after the first large block is freed, so the
// pictures of a long job (every print sheet, one after another) are then carved from the heap,
// which fragments and keeps what it held: the resident size grows with the number of sheets.
// Process-wide; calling it again changes nothing.
void keepLargeBlocksOutOfHeap();

} // namespace zv
