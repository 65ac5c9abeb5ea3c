#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "image_types.h"

// Picks at most `count` colours that stand for the given ones, weighted by how often each occurs.
std::vector<Rgb> choosePalette(const std::map<Rgb, std::uint32_t>& histogram, int count);

int nearestIndex(const std::vector<Rgb>& palette, Rgb colour);
