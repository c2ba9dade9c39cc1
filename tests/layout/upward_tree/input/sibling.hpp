// A layer of the same level.
#pragma once
#include "state/up_relative.hpp"
#include "water/w.hpp"
