#pragma once
// The read-only description every value of a dynamic form carries. `Field` is the one record that
// implements it; code that holds only the interface can change the options and nothing else.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/options_set.hpp"

namespace tivaro {

class FieldReadonlyData {
 public:
  virtual ~FieldReadonlyData() = default;

  virtual const std::string& id() const = 0;
  virtual const std::string& label() const = 0;
  virtual bool required() const = 0;
  virtual const std::string& placeholder() const = 0;
  virtual const std::optional<std::string>& info() const = 0;
  virtual const std::optional<std::string>& group() const = 0;
  virtual const std::optional<std::string>& textType() const = 0;
  virtual std::optional<std::int64_t> minLength() const = 0;
  virtual std::optional<std::int64_t> maxLength() const = 0;
  virtual const std::optional<std::vector<OptionsSet>>& options() const = 0;
  virtual void setOptions(std::optional<std::vector<OptionsSet>> options) = 0;
  // For changing the options in place.
  virtual std::optional<std::vector<OptionsSet>>& mutableOptions() = 0;
  virtual const std::optional<std::string>& optionsSource() const = 0;
  virtual std::optional<std::int64_t> order() const = 0;
  virtual const std::optional<std::string>& visibility() const = 0;

 protected:
  FieldReadonlyData() = default;
  FieldReadonlyData(const FieldReadonlyData&) = default;
  FieldReadonlyData& operator=(const FieldReadonlyData&) = default;
};

// Identity key: id. Not coded to JSON.
class Field final : public FieldReadonlyData {
 public:
  Field(std::string id, std::string label, bool required, std::string placeholder, std::optional<std::string> info,
        std::optional<std::string> group, std::optional<std::string> textType, std::optional<std::int64_t> minLength,
        std::optional<std::int64_t> maxLength, std::optional<std::vector<OptionsSet>> options,
        std::optional<std::string> optionsSource, std::optional<std::int64_t> order,
        std::optional<std::string> visibility)
      : id_(std::move(id)),
        label_(std::move(label)),
        required_(required),
        placeholder_(std::move(placeholder)),
        info_(std::move(info)),
        group_(std::move(group)),
        textType_(std::move(textType)),
        minLength_(minLength),
        maxLength_(maxLength),
        options_(std::move(options)),
        optionsSource_(std::move(optionsSource)),
        order_(order),
        visibility_(std::move(visibility)) {}

  const std::string& id() const override { return id_; }
  const std::string& label() const override { return label_; }
  bool required() const override { return required_; }
  const std::string& placeholder() const override { return placeholder_; }
  const std::optional<std::string>& info() const override { return info_; }
  const std::optional<std::string>& group() const override { return group_; }
  const std::optional<std::string>& textType() const override { return textType_; }
  std::optional<std::int64_t> minLength() const override { return minLength_; }
  std::optional<std::int64_t> maxLength() const override { return maxLength_; }
  const std::optional<std::vector<OptionsSet>>& options() const override { return options_; }
  void setOptions(std::optional<std::vector<OptionsSet>> options) override { options_ = std::move(options); }
  std::optional<std::vector<OptionsSet>>& mutableOptions() override { return options_; }
  const std::optional<std::string>& optionsSource() const override { return optionsSource_; }
  std::optional<std::int64_t> order() const override { return order_; }
  const std::optional<std::string>& visibility() const override { return visibility_; }

  // The members that only the record itself may change (id, label, required, placeholder and
  // info are fixed once made).
  void setGroup(std::optional<std::string> value) { group_ = std::move(value); }
  void setTextType(std::optional<std::string> value) { textType_ = std::move(value); }
  void setMinLength(std::optional<std::int64_t> value) { minLength_ = value; }
  void setMaxLength(std::optional<std::int64_t> value) { maxLength_ = value; }
  void setOptionsSource(std::optional<std::string> value) { optionsSource_ = std::move(value); }
  void setOrder(std::optional<std::int64_t> value) { order_ = value; }
  void setVisibility(std::optional<std::string> value) { visibility_ = std::move(value); }

 private:
  std::string id_;
  std::string label_;
  bool required_;
  std::string placeholder_;
  std::optional<std::string> info_;
  std::optional<std::string> group_;
  std::optional<std::string> textType_;
  std::optional<std::int64_t> minLength_;
  std::optional<std::int64_t> maxLength_;
  std::optional<std::vector<OptionsSet>> options_;
  std::optional<std::string> optionsSource_;
  std::optional<std::int64_t> order_;
  std::optional<std::string> visibility_;
};

// The localised label of the four name fields ("FIRST_NAME", "LAST_NAME", "SECOND_LAST_NAME",
// "MIDDLE_NAME", compared exactly); nothing for any other id. Every label of a name field goes
// through this one table.
std::optional<std::string> nameFieldLabel(std::string_view id);

}  // namespace tivaro
