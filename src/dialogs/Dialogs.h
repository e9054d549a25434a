#pragma once
// The program's file dialogs: open a file, change the directory, and the
// sorted coloured list of directory entries they and the member chooser
// of packed lists share.

#include "dialogs/ChangeDirDialog.h"
#include "dialogs/DirEntryList.h"
#include "dialogs/OpenFileDialog.h"
#include "dialogs/QuickDirs.h"
#include "dialogs/QuickFileList.h"
#include "filelist/Highlight.h"
