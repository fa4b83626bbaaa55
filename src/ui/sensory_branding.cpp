/*
 * Records each animate call with the settings in force at that moment, plays the sound and the
 * haptic when both the setting and the player allow it, and schedules the completion after the
 * configured duration.
 */
#include "ui/sensory_branding.hpp"

#include <utility>

#include "platform/async/scheduler.hpp"
#include "platform/ui/platform_services.hpp"

namespace tivaro {

RecordedSensoryBranding::RecordedSensoryBranding(platform::Scheduler& scheduler,
                                                 std::shared_ptr<platform::SoundPlayer> sound,
                                                 std::shared_ptr<platform::Haptics> haptics,
                                                 platform::Duration duration)
    : scheduler_(scheduler), sound_(std::move(sound)), haptics_(std::move(haptics)), duration_(duration) {}

void RecordedSensoryBranding::animate(Completion completion) {
  // The snapshot is taken before anything is played, so later setting changes never alter a
  // recorded performance.
  performances_.push_back({backdropColor, backgroundColor, tintColor, isSoundEnabled, isHapticFeedbackEnabled,
                           checkmarkMode, scheduler_.now()});
  if (isSoundEnabled && sound_) sound_->play(soundName);
  if (isHapticFeedbackEnabled && haptics_) haptics_->play(platform::HapticStyle::success);
  // A second animate while one runs replaces it; only the last one completes.
  running_ = scheduler_.schedule(duration_, [this, completion = std::move(completion)] {
    // Lets go of the fired timer's handle before the completion runs.
    running_.release();
    if (completion) completion(true, std::nullopt);
  });
}

}  // namespace tivaro
