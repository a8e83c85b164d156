#pragma once
// Texts a pupil might type into a coefficient field: the numbers of the usual examples, malformed
// numbers, huge and tiny exponents, hexadecimal, blanks, tabs, control and 8-bit characters, and
// random runs of the characters that number texts are made of.

#include <string>

#include "tests/soak/soak_random.h"

// An 8-bit string (the fields hold Latin-1 text).
std::string SoakText(SoakRandom& random);
