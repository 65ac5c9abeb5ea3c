#pragma once

// The two pictures the program shows, compiled into it.

#include <QIcon>
#include <QPixmap>

// The picture both windows stand on, background.bmp as picture_pixels decodes it at build time.
QPixmap backgroundPicture();

// The program's icon, read from the resources. Reading an .ico takes one of Qt's image plugins,
// so the shell asks for it only once the first window has painted.
QIcon programIcon();
