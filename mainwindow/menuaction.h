// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of the menu window: the menu window returns one, the main window runs it. The
// keyboard shortcuts are actions named "MenuAction<number>", so the numbers never change.
enum TMenuAction : int {
    ma_None = -1, // the window was closed without a command
    ma_OpenTests = 0,
    ma_SaveTest = 1,
    ma_ReloadTest = 2,
    ma_Print = 3,
    ma_Options = 4,
    ma_Help = 5,
    ma_NewTest = 7,
    ma_CloseTest = 8,
    ma_PrintChart = 9,
    ma_Update = 10,
};
