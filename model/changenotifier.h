// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place views learn that the tests of a session changed. The session emits (the window
// that shows the active test says when it has shown it anew); views connect to the signals of
// what they show instead of being called one by one.
#include <QObject>

class TChangeNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // Another test became the active one (or the last one was closed).
    void ActiveTestChanged();
    // The steps, the load unit or the raw values of the active test changed.
    void StepsChanged();
    // The thresholds or the model of the active test changed.
    void ThresholdsChanged();
    // The working training plan changed.
    void PlanChanged();
    // Person or test fields of the active test changed.
    void HeaderChanged();
    // The changed mark or what undo and redo would do changed.
    void EditStateChanged();
    // The active test was shown anew, evaluated, with its plan (after a change, a switch, a plan
    // chosen or a command run): what is drawn of it is out of date.
    void ActiveTestShown();
    // The files of the open tests were looked at again after a change elsewhere, and the active
    // test was kept: other tests may have been read again, files removed or moved. (An active
    // test read again is announced as its steps, header and plan changing.)
    void TestFilesChanged();
};
