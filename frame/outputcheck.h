// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Before a command writes its output: an output that names one of the command's inputs, or an
// existing thing that is no regular file, is never written; an existing file of another kind
// (a test where a PDF should go) only on purpose.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Whether the first bytes of an existing output show a file of the kind the command writes.
using TOutputKind = std::function<bool(const QByteArray &Head)>;

// False with a translated message in Error when Output is one of Inputs (also through a link or
// another name of the same file), when it exists and is no regular file (a device, a pipe, a
// folder), or, unless Force, when it exists, is not empty and IsKind does not accept its first
// bytes. KindName names the kind in the message ("PDF").
bool CheckOutputFile(const QString &Output, const QStringList &Inputs, bool Force, const TOutputKind &IsKind,
                     const QString &KindName, QString *Error);
