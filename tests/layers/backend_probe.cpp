// Built as a screen folder is built: including a backend header must stop the build.
#include "platform/terminal/terminal_backend.hpp"
