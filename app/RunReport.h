#pragma once
// The JSON report written by --report: what a test or a replay check needs to know of a run.
#include <nlohmann/json.hpp>

namespace bv {
class World;
}

namespace bv::app {

nlohmann::json BuildRunReport(World& world);

}  // namespace bv::app
