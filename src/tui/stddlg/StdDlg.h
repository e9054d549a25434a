#pragma once
// Dialogs, message and input boxes, and the standard file dialogs.

#include "tui/stddlg/ChDirDialog.h"
#include "tui/stddlg/Dialog.h"
#include "tui/stddlg/DirListBox.h"
#include "tui/stddlg/FileDialog.h"
#include "tui/stddlg/FileInfoPane.h"
#include "tui/stddlg/FileInputLine.h"
#include "tui/stddlg/FileList.h"
#include "tui/stddlg/FileNames.h"
#include "tui/stddlg/MsgBox.h"
