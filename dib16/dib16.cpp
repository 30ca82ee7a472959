#include "dib16/dib16.h"
