// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one lookup every user-visible text goes through: an identifier with its German default.
#include <QString>
#include <functional>

// Returns the text for Ident in the current language, Default when there is none.
// An empty Ident is looked up as "???_" + Default.
QString Translate(const QString &Default, const QString &Ident);
// The same for a literal of the program: its German default in UTF-8, an ASCII identifier.
QString Translate(const char *German, const char *Ident);

// The translation engine installs itself here; until then Translate returns Default.
using TTranslateFunction = std::function<QString(const QString &Default, const QString &Ident)>;
void SetTranslateFunction(TTranslateFunction Function);
