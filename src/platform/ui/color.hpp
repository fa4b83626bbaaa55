#pragma once
// The colour type is public (hosts build appearances from it); the module includes it from here.
#include "tivaro/color.hpp"
