#pragma once

#include <vector>

#include "image_types.h"

// Windows bitmap, BITMAPINFOHEADER, 8 bits a pixel, 256-entry palette, BI_RLE8.
Bytes encodeBmpRle8(const IndexedImage& image);

// Windows icon of classic BMP-in-ICO images, in the order given.
Bytes encodeIco(const std::vector<IconImage>& images);

// PNG, 8-bit RGBA, its zlib stream made of stored deflate blocks.
Bytes encodePng(const RgbaImage& image);
