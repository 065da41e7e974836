// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tests reach a window's controls by their objectName, as the translation files do.
#include <QString>
#include <QWidget>

// The control of that objectName under Parent (nullptr when missing).
template <typename T> T *Find(const QWidget *Parent, const char *Name)
{
    return Parent->findChild<T *>(QString::fromLatin1(Name));
}
