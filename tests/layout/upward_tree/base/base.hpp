// The lowest layer.
#pragma once
#include <string>
