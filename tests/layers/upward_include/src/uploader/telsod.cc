#include "src/link/upload.h"
#include "src/launcher/launcher.h"
