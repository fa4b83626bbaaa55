#pragma once
// The device's light or dark appearance, process-wide. The host run (or a test) switches it;
// observers hear about each change on the thread that made it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace tivaro::platform {

enum class InterfaceStyle { unspecified, light, dark };

std::string_view toString(InterfaceStyle style);

// The current style; light until someone sets another.
InterfaceStyle currentInterfaceStyle();
// Sets the style; observers are called (outside any lock) only when it changes.
void setCurrentInterfaceStyle(InterfaceStyle style);

// Keeps an observer registered while it lives.
class InterfaceStyleObservation {
 public:
  InterfaceStyleObservation() = default;
  explicit InterfaceStyleObservation(std::uint64_t id) : id_(id) {}
  ~InterfaceStyleObservation();
  InterfaceStyleObservation(InterfaceStyleObservation&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  InterfaceStyleObservation& operator=(InterfaceStyleObservation&& other) noexcept;
  InterfaceStyleObservation(const InterfaceStyleObservation&) = delete;
  InterfaceStyleObservation& operator=(const InterfaceStyleObservation&) = delete;
  void cancel();

 private:
  std::uint64_t id_ = 0;
};

[[nodiscard]] InterfaceStyleObservation observeInterfaceStyle(std::function<void(InterfaceStyle)> observer);

// Sets a style for its lifetime (tests) and restores the previous one.
class ScopedInterfaceStyle {
 public:
  explicit ScopedInterfaceStyle(InterfaceStyle style);
  ~ScopedInterfaceStyle();
  ScopedInterfaceStyle(const ScopedInterfaceStyle&) = delete;
  ScopedInterfaceStyle& operator=(const ScopedInterfaceStyle&) = delete;

 private:
  InterfaceStyle previous_;
};

}  // namespace tivaro::platform
