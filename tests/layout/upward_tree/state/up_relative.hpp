// A relative include that climbs to the top layer.
#pragma once
#include "../base/base.hpp"
#include "../control/run.hpp"
