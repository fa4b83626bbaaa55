#pragma once
// The card network's sensory-branding animation (a checkmark with sound and haptic feedback)
// behind an interface. The vendor's framework is not available on this platform; the module
// uses only what is declared here, so a real one can stand behind it. Main thread only.
//
// `RecordedSensoryBranding` is the stand-in: it records each performance with the settings in
// force, plays the sound and the haptic through the platform services when they are switched
// on, and calls the completion once its duration has passed on the injected scheduler.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellable.hpp"
#include "platform/async/clock.hpp"
#include "platform/ui/color.hpp"

namespace tivaro {

namespace platform {
class Scheduler;
class Haptics;
class SoundPlayer;
}  // namespace platform

// How the animation ends; `checkmark` is the first case.
enum class CheckmarkMode : unsigned char { checkmark, checkmarkWithText, none };

class SensoryBranding {
 public:
  // Called once when the animation has ended: whether it finished, and an error text if not.
  using Completion = std::function<void(bool finished, const std::optional<std::string>& error)>;

  virtual ~SensoryBranding() = default;

  // Settings, which may be changed at any time; they take effect at the next `animate`.
  std::optional<platform::Color> backdropColor;
  platform::Color backgroundColor = platform::Color::clear();
  platform::Color tintColor = platform::Color::clear();
  bool isSoundEnabled = false;
  bool isHapticFeedbackEnabled = false;
  CheckmarkMode checkmarkMode = CheckmarkMode::checkmark;

  // Plays the branding once and calls `completion` when it ends.
  virtual void animate(Completion completion) = 0;
};

// Makes the branding view for a screen.
using SensoryBrandingFactory = std::function<std::shared_ptr<SensoryBranding>()>;

class RecordedSensoryBranding final : public SensoryBranding {
 public:
  // One `animate`, with the settings it was played with.
  struct Performance {
    std::optional<platform::Color> backdropColor;
    platform::Color backgroundColor;
    platform::Color tintColor;
    bool soundEnabled = false;
    bool hapticFeedbackEnabled = false;
    CheckmarkMode checkmarkMode = CheckmarkMode::checkmark;
    platform::TimePoint startedAt;
  };

  static constexpr platform::Duration defaultDuration{2.0};
  // The sound played when sound is on.
  static constexpr const char* soundName = "sensory_branding";

  // Sound and haptics may be null (nothing is played).
  RecordedSensoryBranding(platform::Scheduler& scheduler, std::shared_ptr<platform::SoundPlayer> sound,
                          std::shared_ptr<platform::Haptics> haptics,
                          platform::Duration duration = defaultDuration);

  // Dropping the branding before the end cancels the completion.
  void animate(Completion completion) override;

  const std::vector<Performance>& performances() const { return performances_; }
  bool isAnimating() const { return running_.isActive(); }
  platform::Duration duration() const { return duration_; }

 private:
  platform::Scheduler& scheduler_;
  std::shared_ptr<platform::SoundPlayer> sound_;
  std::shared_ptr<platform::Haptics> haptics_;
  platform::Duration duration_;
  std::vector<Performance> performances_;
  platform::Cancellable running_;
};

}  // namespace tivaro
