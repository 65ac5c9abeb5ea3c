#pragma once

#include "image_types.h"

#include <string>

// The program's mark: an orange pound sign with a signal arc on a dark rounded square.
RgbaImage drawIcon(int size);

// The same mark as a scalable image (SVG), with smooth edges at every size.
std::string iconSvg();

IconImage iconIn16Colours(int size);
IconImage iconIn2Colours(int size);
