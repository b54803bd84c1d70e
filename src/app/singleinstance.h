// One copy of the program at a time.
#pragma once
