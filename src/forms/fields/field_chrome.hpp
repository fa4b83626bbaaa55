#pragma once
// The look every form field shares: the label above the box, the box's border and the one error
// line under it, all turned to `danger` while the value's validation is anything but `none`.
#include <functional>
#include <optional>
#include <string>

#include "forms/values/validation_result.hpp"
#include "platform/ui/node.hpp"
#include "ui/color_role.hpp"

namespace tivaro {

// `danger` while validated as anything but `none`, else `normal`.
ColorRole fieldStateColor(const ValidationResult& validation, ColorRole normal);

// The label in body text: `textSecondary`, or `danger` after a failed or any other check.
platform::Node fieldLabel(std::string text, const ValidationResult& validation);

// The rounded outline of an input box (corner radius 8, continuous corners, width 1), `inputLine`
// or `danger`; `inset` moves the line inside the box's edge.
platform::Node fieldOutline(const ValidationResult& validation, double inset = 0);

// The first message of a failed check in extra-small text (or `textStyle`), `danger`, at most two
// lines, growing downwards across the full width, 4 below the box; nothing when there is no message.
platform::Node fieldErrorLine(const ValidationResult& validation,
                              platform::Node (*textStyle)(std::string) = nullptr);

// The clear icon of an input box, in `inputLine`: hidden but keeping its place while `hidden`.
platform::Node clearIcon(bool hidden, std::function<void()> clear);

}  // namespace tivaro
