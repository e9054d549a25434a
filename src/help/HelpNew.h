#pragma once
// Context help: the help file reader, the help window with its viewer, the
// program-wide topic history and the help compiler's core.

#include "config/HelpContexts.h"
#include "help/HelpCompiler.h"
#include "help/HelpFile.h"
#include "help/HelpHistory.h"
#include "help/HelpTopic.h"
#include "help/HelpViewer.h"
#include "help/HelpWindow.h"
