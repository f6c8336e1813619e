// The command line's options come in groups (map, blanking, the run's own),
// each parsed by its own file. SplitOptions is the one walk they share: it
// takes a group's options out of the arguments, as "--name VALUE" or
// "--name=VALUE" (flags take no value), and leaves every other argument, in
// order, for the next group; "--" ends the options.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A group's option written wrongly; the message names the option.
class EOptionError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

struct TOptionGroup {
  std::function<bool(std::string_view)> Owns;    // whether the group has this option
  std::function<bool(std::string_view)> IsFlag;  // whether it stands alone
  // Called for each of the group's options in order; value is "" for a flag.
  std::function<void(const std::string& name, const std::string& value)> Take;
};

// Returns the arguments that are not the group's; throws EOptionError for a
// flag given a value or an option missing its value, and lets Take's own
// errors through.
std::vector<std::string> SplitOptions(const std::vector<std::string>& args,
                                      const TOptionGroup& group);
