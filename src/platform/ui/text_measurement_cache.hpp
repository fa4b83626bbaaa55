#pragma once
// measureText keeps what it measured by text, look and width in a bounded cache that drops the
// least recently used texts first; a width at least as wide as a text's unbounded lines is
// answered by its unbounded measurement. These let tests and benchmarks see and steer that cache.
#include <cstddef>

namespace tivaro::platform::detail {

// Pango layouts made for measuring so far.
std::size_t textLayoutsMade();
// How many texts the cache keeps (at least one); returns the previous capacity.
std::size_t setTextMeasurementCapacity(std::size_t texts);
void clearTextMeasurements();
// Changes whenever the measurements are dropped (a font loaded, or cleared): what was measured
// before may measure differently now.
std::size_t textMeasurementGeneration();

}  // namespace tivaro::platform::detail
