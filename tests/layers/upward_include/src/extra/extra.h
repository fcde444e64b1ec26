#include "src/dos/file.h"
