/*
 * Checks localizedFormat. %@ and positional %n$@ take arguments in order or by number, and the
 * integer forms d, i, ld, lld and li take them as text. %% writes one percent sign, a missing
 * argument gives empty text, and any other sequence is copied unchanged. Arguments are inserted as
 * given and never read as formats.
 */
#include <gtest/gtest.h>

#include "platform/text/localized_format.hpp"

namespace tivaro::platform {

TEST(LocalizedFormat, FillsTemplates) {
  struct Case {
    const char* format;
    std::vector<std::string> arguments;
    const char* expected;
  };
  const Case cases[] = {
      {"Hello %@", {"Ana"}, "Hello Ana"},
      {"¿%@ o %@?", {"ñ", "ü"}, "¿ñ o ü?"},
      {"%@ and %@", {"a"}, "a and "},  // missing argument: empty
      {"%@", {}, ""},
      {"100%%", {}, "100%"},
      {"%%@", {"x"}, "%@"},
      {"%2$@ %1$@", {"a", "b"}, "b a"},
      {"%1$@-%1$@", {"x"}, "x-x"},
      {"%3$@|%12$@", {"a"}, "|"},
      {"%99999999999999999999$@", {"a"}, ""},
      {"%@", {"%@ %d %% %1$@"}, "%@ %d %% %1$@"},  // arguments are never formats
      {"%d items", {"5"}, "5 items"},
      {"%i/%ld/%lld/%li", {"1", "2", "3", "4"}, "1/2/3/4"},
      {"%1$d of %2$ld", {"1", "9"}, "1 of 9"},
      {"%s %f %x %.2f %llld", {"a"}, "%s %f %x %.2f %llld"},  // unknown: copied
      {"50% off", {}, "50% off"},
      {"%5@ %0$@ %l@ %$@", {"a"}, "%5@ %0$@ %l@ %$@"},
      {"end %", {"a"}, "end %"},
      {"", {"a"}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(localizedFormat(c.format, c.arguments), c.expected) << c.format;
}

}  // namespace tivaro::platform
