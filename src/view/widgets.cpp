#include "view/widgets.h"
