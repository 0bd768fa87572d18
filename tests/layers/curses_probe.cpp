// Built as a screen folder is built: including curses must stop the build.
#include <curses.h>
