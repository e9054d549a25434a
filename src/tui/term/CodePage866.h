#pragma once
// The code page 866 conversions live below the UI, where the trace writer
// and the file-name helpers use them too; the terminal layer's users keep
// this name.

#include "platform/CodePage866.h"
