#pragma once
// The 128-bit type the rasteriser tests compute their reference pixels in: the compiler's own where
// it has one, also when the code under test uses the plain C++ one, so that the two are checked
// against each other.

#include "engine/canvas/portable_wide_int.h"

namespace kurvix {

#if defined(__SIZEOF_INT128__)
__extension__ typedef __int128 Wide;
#else
using Wide = PortableWideInt;
#endif

}  // namespace kurvix
