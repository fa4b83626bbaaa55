#pragma once
// The short reference attached to composed error messages, which a sender can quote to support.
#include <string>

#include "platform/data/random_source.hpp"

namespace tivaro {

// Eight characters from 0-9 and A-Z, new on every call, drawn from the platform's random source.
std::string makeErrorReference();

// The same with an explicit source (tests).
std::string makeErrorReference(platform::RandomSource& source);

}  // namespace tivaro
