/*
 * Leaves ties, range checks and any exception entirely to RoundToInt32.
 */
#include "engine/arithmetic/conversions.h"

namespace kurvix {

std::int32_t RoundToInteger(Extended value) {
    return RoundToInt32(value);
}

}  // namespace kurvix
