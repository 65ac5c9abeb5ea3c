#pragma once

#include "image_types.h"

// The picture beneath both windows: a night sky over a line of telephone poles, 390 x 375, in
// 256 colours.
IndexedImage drawBackground();
