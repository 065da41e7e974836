// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ui/memoquery.h"

#include "frame/translate.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// CRLF is turned into LF first, then any lone CR, so each line break counts once before it becomes
// Separator. For example, "a\r\nb\r\n" with ";" becomes "a;b;" and then "a;b". With an empty
// Separator the lines are simply joined, and nothing is chopped.
QString JoinMemoLines(const QString &Text, const QString &Separator)
{
    QString result = Text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result.replace(QLatin1Char('\n'), Separator);
    // Only a single trailing separator is removed, so "a;;" made from "a\n\n" ends as "a;".
    if (!Separator.isEmpty() && result.endsWith(Separator, Qt::CaseInsensitive))
        result.chop(Separator.size());
    return result;
}

TFMemoQuery::TFMemoQuery(const QString &Caption, const QString &Prompt, const QString &Text, QWidget *Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("MemoQuery"));
    setWindowTitle(Caption);
    auto *layout = new QVBoxLayout(this);
    auto *prompt = new QLabel(Prompt, this);
    prompt->setObjectName(QStringLiteral("Prompt"));
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    FMemo = new QPlainTextEdit(this);
    FMemo->setObjectName(QStringLiteral("Memo"));
    // Without wrapping, each visible line ends at a real line break, and each such break becomes
    // one separator.
    FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    FMemo->setPlainText(Text);
    layout->addWidget(FMemo);
    auto *buttons = new QDialogButtonBox(this);
    // Both button texts go through Translate with the message-dialog keys, falling back to the
    // German defaults given here.
    QPushButton *ok = buttons->addButton(Translate(QStringLiteral("&OK"), QStringLiteral("MessageDialogs_OK")),
                                         QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(
        Translate(QStringLiteral("&Abbrechen"), QStringLiteral("MessageDialogs_Cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(420, 260);
}

QString TFMemoQuery::Result(const QString &Separator) const
{
    return JoinMemoLines(FMemo->toPlainText(), Separator);
}
