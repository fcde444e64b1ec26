#include "src/link/upload.h"
