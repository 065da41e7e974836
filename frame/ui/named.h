// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows build their widgets in code; each gets its component name as objectName, by which
// translation, stored settings and tests find it.
#include <QString>

template <typename T> T *Named(T *Object, const char *Name)
{
    Object->setObjectName(QString::fromLatin1(Name));
    return Object;
}
