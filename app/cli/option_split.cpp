#include "app/cli/option_split.h"

std::vector<std::string> SplitOptions(const std::vector<std::string>& args,
                                      const TOptionGroup& group) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "--" and all after it belong to nobody here.
    if (arg == "--") {
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (!group.Owns(name)) {
      rest.push_back(arg);
      continue;
    }
    // A flag stands alone; any other option takes "=VALUE" or the next argument.
    if (group.IsFlag(name)) {
      if (equals != std::string::npos) throw EOptionError("option " + name + " takes no value");
      group.Take(name, "");
      continue;
    }
    std::string value;
    if (equals != std::string::npos)
      value = arg.substr(equals + 1);
    else if (i + 1 < args.size())
      value = args[++i];
    else
      throw EOptionError("option " + name + " needs a value");
    group.Take(name, value);
  }
  return rest;
}
