// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/translate.h"

namespace {
TTranslateFunction &installedFunction()
{
    // This is a function-local static, so it exists before the first Translate call, even one made
    // during static initialisation, and it stays empty until SetTranslateFunction fills it.
    static TTranslateFunction function;
    return function;
}
} // namespace

QString Translate(const QString &Default, const QString &Ident)
{
    const TTranslateFunction &function = installedFunction();
    if (!function)
        return Default;
    return function(Default, Ident.isEmpty() ? QStringLiteral("???_") + Default : Ident);
}

QString Translate(const char *German, const char *Ident)
{
    return Translate(QString::fromUtf8(German), QString::fromLatin1(Ident));
}

void SetTranslateFunction(TTranslateFunction Function)
{
    installedFunction() = std::move(Function);
}
