/*
 * Turns the argument list into an Options value, or into a one-line error at the first argument
 * that does not fit. Options that take a value are looked up in a table of setters, each of which
 * parses the text, stores it and returns false to refuse it; plain flags are handled in the loop
 * itself. Conflicts between options are checked after the loop, so their order does not matter. An
 * error can leave the options half filled, so look at the error first.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "platform/device/Reachability.h"

namespace bv::app {
namespace {

bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
  const char* end = text.data() + text.size();
  // from_chars reports overflow through ec and stops at the first character that is not a digit,
  // so "12x" fails the ptr == end test. It can write out before the range check fails: use out
  // only after true.
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= min && out <= max;
}

bool ParseSeconds(const std::string& text, double& out) {
  try {
    size_t used = 0;
    // stod throws when there is no number or it is too large, which the catch turns into false. It
    // also reads "inf" and "nan", hence isfinite; "1.5s" uses 3 of 4 characters and is refused.
    out = std::stod(text, &used);
    return used == text.size() && std::isfinite(out) && out >= 0;
  } catch (...) {
    return false;
  }
}

// "X,Y": two finite numbers.
bool ParsePoint(const std::string& text, std::pair<float, float>& out) {
  // Only the first comma splits: "1,2,3" leaves "2,3" for Y, where stod stops after one character
  // and the length test refuses it.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  try {
    size_t usedX = 0, usedY = 0;
    const std::string xs = text.substr(0, comma), ys = text.substr(comma + 1);
    const double x = std::stod(xs, &usedX), y = std::stod(ys, &usedY);
    if (usedX != xs.size() || usedY != ys.size() || !std::isfinite(x) || !std::isfinite(y)) return false;
    if (std::fabs(x) > 1e6 || std::fabs(y) > 1e6) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::string UsageText() {
  return "usage: brenvolt [--headless] [--strict] [--scene NAME] [--level N] [--input FILE] [--record FILE]\n"
         "                [--checkpoint N | --at X,Y] [--seconds S] [--save-dir DIR] [--content DIR] [--seed N]\n"
         "                [--screenshot FILE] [--log FILE] [--report FILE] [--network none|carrier|local]\n"
         "                [--version] [--help]\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  using Setter = std::function<bool(const std::string&)>;
  // The setters hold references to r's options, so the table must not outlive this call.
  const std::map<std::string, Setter> withValue = {
      {"--scene",
       [&](const std::string& v) {
         o.scene = v;
         return !v.empty();
       }},
      {"--level",
       [&](const std::string& v) {
         long long n;
         if (!ParseInt(v, 0, 1'000'000, n)) return false;
         o.level = static_cast<int>(n);
         return true;
       }},
      {"--checkpoint",
       [&](const std::string& v) {
         long long n;
         if (!ParseInt(v, 1, 1'000'000, n)) return false;
         o.checkpoint = static_cast<int>(n);
         return true;
       }},
      {"--at",
       [&](const std::string& v) {
         std::pair<float, float> point;
         if (!ParsePoint(v, point)) return false;
         o.at = point;
         return true;
       }},
      {"--input",
       [&](const std::string& v) {
         o.inputFile = v;
         return !v.empty();
       }},
      {"--record",
       [&](const std::string& v) {
         o.recordFile = v;
         return !v.empty();
       }},
      {"--seconds",
       [&](const std::string& v) {
         double s;
         if (!ParseSeconds(v, s)) return false;
         o.seconds = s;
         return true;
       }},
      {"--save-dir",
       [&](const std::string& v) {
         o.saveDir = v;
         return !v.empty();
       }},
      {"--content",
       [&](const std::string& v) {
         o.contentDir = v;
         return !v.empty();
       }},
      {"--seed",
       [&](const std::string& v) {
         long long n;
         if (!ParseInt(v, 0, INT64_MAX, n)) return false;
         o.seed = static_cast<uint64_t>(n);
         return true;
       }},
      {"--screenshot",
       [&](const std::string& v) {
         o.screenshotFile = v;
         return !v.empty();
       }},
      {"--log",
       [&](const std::string& v) {
         o.logFile = v;
         return !v.empty();
       }},
      {"--report",
       [&](const std::string& v) {
         o.reportFile = v;
         return !v.empty();
       }},
      {"--network",
       [&](const std::string& v) {
         NetworkReachability parsed;
         // The text itself is kept; parsing here only checks it.
         o.network = v;
         return ParseNetworkReachability(v, parsed);
       }},
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool inlineValue = false;
    // The first '=' splits, so "--log=a=b" gives the value "a=b".
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    if (arg == "--headless" || arg == "--strict" || arg == "--version" || arg == "--help" || arg == "-h") {
      // Refused so that "--headless=false" cannot switch the flag on.
      if (inlineValue) {
        r.error = "option " + arg + " takes no value";
        return r;
      }
      if (arg == "--headless")
        o.headless = true;
      else if (arg == "--strict")
        o.strict = true;
      else if (arg == "--version")
        o.showVersion = true;
      else
        o.showHelp = true;
      continue;
    }
    auto it = withValue.find(arg);
    if (it == withValue.end()) {
      r.error = "unknown option '" + args[i] + "' (see --help)";
      return r;
    }
    // An inline empty value, as in "--log=", still counts as given and goes to the setter.
    // Otherwise the next argument is taken whatever it starts with, so "--at -3,2" works.
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        r.error = "option " + arg + " needs a value";
        return r;
      }
      value = args[++i];
    }
    if (!it->second(value)) {
      r.error = "bad value '" + value + "' for " + arg;
      return r;
    }
  }
  // Tests whether each was given, not its value, so --at 0,0 counts too.
  if (o.checkpoint && o.at) {
    r.error = "--checkpoint and --at both say where the run starts; give one";
    return r;
  }
  if (!o.recordFile.empty() && o.headless) {
    r.error = "--record records a player in a window; it cannot be used with --headless";
    return r;
  }
  return r;
}

}  // namespace bv::app
