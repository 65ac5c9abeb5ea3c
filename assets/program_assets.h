#pragma once

// The two pictures the program shows, read from the resources compiled into it.

#include <QIcon>
#include <QPixmap>

// The picture both windows stand on.
QPixmap backgroundPicture();

// The program's icon. Reading an .ico takes one of Qt's image plugins, so the shell asks for it
// only once the first window has painted.
QIcon programIcon();
