// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/crashrecovery.h"

#include "frame/translate.h"
#include "frame/ui/dialogs.h"
#include "mainwindow/fmain.h"
#include "model/recovery.h"

#include <QDir>
#include <QTimer>

namespace {

// Lives as long as the window: a normal end removes what it wrote, a crash cannot.
class TRecoveryKeeper : public QObject
{
public:
    // A timer writes the session's tests every IntervalSeconds. Being a child of Window, the
    // keeper is destroyed with the window.
    TRecoveryKeeper(TFMain &Window, const QString &Folder, int IntervalSeconds)
        : QObject(&Window), FWindow(Window), FRecovery(Folder)
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { FRecovery.Write(FWindow.Session().Tests()); });
        timer->start(IntervalSeconds * 1000);
    }
    // The destructor runs only when the window is torn down normally. After a crash the written
    // files stay and are offered at the next start.
    ~TRecoveryKeeper() override { FRecovery.RemoveOwn(); }
    TRecovery &Recovery() { return FRecovery; }

private:
    TFMain &FWindow;
    TRecovery FRecovery;
};

// Builds one bullet line per recovered test: the athlete, the native file path or "nie
// gespeichert", and the time it was written.
QString listOf(const std::vector<TRecoveredTest> &Left)
{
    QStringList lines;
    for (const TRecoveredTest &entry : Left) {
        const QString file = entry.OriginalFile.isEmpty()
                                 ? Translate(QStringLiteral("nie gespeichert"), QStringLiteral("Recovery_NeverSaved"))
                                 : QDir::toNativeSeparators(entry.OriginalFile);
        lines << QStringLiteral("• %1 (%2), %3")
                     .arg(entry.Athlete, file, entry.Written.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void StartCrashRecovery(TFMain &Window, const QString &Folder, int IntervalSeconds)
{
    // The interval is chosen in order. A positive argument is used as is. Otherwise a positive
    // integer from the environment variable is used. Otherwise it is 60. For example "0" or "abc"
    // gives 60.
    if (IntervalSeconds <= 0) {
        bool ok = false;
        IntervalSeconds = qEnvironmentVariableIntValue("TERVALO_RECOVERY_SECONDS", &ok);
        if (!ok || IntervalSeconds <= 0)
            IntervalSeconds = 60;
    }
    // The keeper is created before the question, so the periodic writing starts whatever the
    // answer.
    auto *keeper = new TRecoveryKeeper(Window, Folder, IntervalSeconds);
    const std::vector<TRecoveredTest> left = keeper->Recovery().Left();
    if (left.empty())
        return;
    const int answer = Dialogs().MessageDlg(
        Translate(QStringLiteral("Das Programm wurde zuletzt nicht normal beendet. Diese Tests hatten ungespeicherte "
                                 "Änderungen:\n\n%1\n\nWiederherstellen? (Nein verwirft sie, Abbrechen fragt beim "
                                 "nächsten Start wieder.)"),
                  QStringLiteral("Recovery_Question"))
            .arg(listOf(left)),
        mtConfirmation, mbYesNoCancel, TTestSession::ProductCaption());
    // Yes restores the tests and then discards the files, and No only discards them. Cancel keeps
    // the files, so the next start asks again.
    if (answer == mrYes)
        Window.RestoreTests(left);
    if (answer == mrYes || answer == mrNo)
        TRecovery::Discard(left);
}
