#include "tarselschema.h"
