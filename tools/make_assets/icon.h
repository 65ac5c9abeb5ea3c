#pragma once

#include "image_types.h"

// The program's mark: an orange pound sign with a signal arc on a dark rounded square.
RgbaImage drawIcon(int size);

IconImage iconIn16Colours(int size);
IconImage iconIn2Colours(int size);
