#include "gmp/meshreader.h"
