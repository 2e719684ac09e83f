#include "platform/core/memory.h"

#include <cstdlib> // defines __GLIBC__ on the C library that has it

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zv {

void keepLargeBlocksOutOfHeap()
{
#if defined(__GLIBC__)
    static const bool set = mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024) != 0;
    (void)set;
#endif
}

} // namespace zv
