// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question when a test's file was changed elsewhere (another workstation, another
// program) since the test was read or written, asked before a save would overwrite it.
#include <QString>

enum TConflictChoice {
    cc_Overwrite, // save this version; the other stays in the backup folder
    cc_Reload,    // take the other version, drop the changes made here
    cc_Cancel     // save nothing (a save under another name keeps both)
};

TConflictChoice AskAboutChangedFile(const QString &File);
