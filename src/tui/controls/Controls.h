#pragma once
// Every control of the layer, for users that build dialogs.

#include "tui/controls/Button.h"
#include "tui/controls/CheckBoxes.h"
#include "tui/controls/Cluster.h"
#include "tui/controls/History.h"
#include "tui/controls/HistoryList.h"
#include "tui/controls/HistoryViewer.h"
#include "tui/controls/HistoryWindow.h"
#include "tui/controls/InputLine.h"
#include "tui/controls/Label.h"
#include "tui/controls/ListBox.h"
#include "tui/controls/ParamText.h"
#include "tui/controls/RadioButtons.h"
#include "tui/controls/SortedListBox.h"
#include "tui/controls/StaticText.h"
#include "tui/controls/TextLayout.h"
