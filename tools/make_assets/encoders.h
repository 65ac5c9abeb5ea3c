#pragma once

// The two formats written here by hand, since no library on the machine writes them: Qt writes
// BMP uncompressed only, and icons only as 32-bit images, while the program's picture is a
// run-length compressed BMP and its icon holds images of 2 and 16 colours.

#include <vector>

#include "image_types.h"

// Windows bitmap, BITMAPINFOHEADER, 8 bits a pixel, 256-entry palette, BI_RLE8.
Bytes encodeBmpRle8(const IndexedImage& image);

// Windows icon of classic BMP-in-ICO images, in the order given.
Bytes encodeIco(const std::vector<IconImage>& images);
