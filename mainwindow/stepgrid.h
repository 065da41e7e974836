// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data-entry grid (MainGrid): one row per step of the active test with load, time, heart
// rate, lactate and Borg rating. Rows are numbered as the user sees them: row 0 is the header,
// row r shows step r - 1. Typed texts go back into the steps through the core rules.
#include "model/stepgridrules.h"
#include "model/testedit.h"
#include <QTableWidget>
#include <array>
#include <functional>
#include <vector>

class QMenu;
class QAction;
class TBorgCombo;
class TFSpeedConverter;
class TTest;
class TTestSession;

class TStepGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit TStepGrid(QWidget *Parent = nullptr);

    void SetTest(TTest *Test) { FTest = Test; }
    TTest *Test() const { return FTest; }
    // The session whose edit path takes every change the grid makes to its test.
    void SetSession(TTestSession *Session) { FSession = Session; }

    // Header texts and column widths in the current language; ForceLang decides the width of
    // the heart-rate column (German headers are narrower).
    void HeaderMainGrid(quint32 ForceLang);
    // Refills the rows from the steps; without a test the grid is empty.
    void Fill();
    // Writes the rows back into the steps when something was typed since the last fill
    // (nothing without a test); true when a step changed.
    bool WriteBack();
    // Whether Text may go into cell Col of grid row Row; a refused value is explained to the
    // user (the core names row, column and reason).
    bool AcceptCell(int Row, int Col, const QString &Text);
    // Commits the open cell editor, then writes the rows back: what is typed reaches the test
    // before anything reads or changes it. True when a step changed.
    bool CommitEdits();

    // Whether the user is typing: a cell editor is open or typed cells are not written back yet.
    bool Typing() const { return state() == QAbstractItemView::EditingState || FTyped; }

    // The texts of all rows below the header.
    std::vector<TStepRow> Rows() const;
    // Cell texts in the user's numbering (row 0 header, row r step r - 1).
    QString Cell(int Col, int Row) const;
    void SetCell(int Col, int Row, const QString &Text);
    int GridRowCount() const { return rowCount() + 1; }
    int CurrentGridRow() const { return currentRow() + 1; }
    void SetCurrentGridCell(int Col, int Row);
    bool FirstColumnFixed() const { return FFixed; }

    QMenu *Popup() const { return FPopup; }
    TFSpeedConverter *SpeedConverter() const { return FSpeedConverter; }
    void InitLangComponents();

    // A navigation or edit key as the grid handles it (also used by the cell editors).
    void HandleKey(int Key);

signals:
    void keyTyped();    // the grid holds edits not yet written back
    void testChanged(); // the grid's test was changed without a session: refresh the window

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void contextMenuEvent(QContextMenuEvent *Event) override;
    void scrollContentsBy(int Dx, int Dy) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    void setFixed(bool Fixed);
    void fitColumns();
    void placeBorgCombo();
    void applyBorg(bool Hide, bool Refocus = true);
    void hideBorgCombo(bool Refocus);
    void setBorgCell(int Row, int Rating);
    void popupRowAction(int Tag);
    void popupLoadEnd();
    // "Speed Converter": shown over the load column of a test whose load can be a speed
    // (stepgrid_speed.cpp).
    void updateSpeedConverterAction();
    void popupSpeedConverter();
    void writeBackAndRefresh();
    void onFocusChanged(QWidget *Old, QWidget *Now);
    // One change of the grid's test through the session's edit path; true when it changed.
    bool edit(TEditKind Kind, const std::function<void(TTest &)> &Change);
    // Delete on a row: a step holding measured values goes only after a question naming it.
    void deleteRowAsked(int Row);
    void updateUndoActions();

    TTestSession *FSession = nullptr;
    QAction *FUndoAction = nullptr;
    QAction *FRedoAction = nullptr;

    TTest *FTest = nullptr;
    TBorgCombo *FBorg = nullptr;
    QMenu *FPopup = nullptr;
    QAction *FSpeedAction = nullptr;
    TFSpeedConverter *FSpeedConverter = nullptr; // created on first use, kept
    bool FFixed = false;
    bool FFilling = false;
    bool FRefusing = false;
    bool FTyped = false;
    std::array<int, 5> FBaseWidths{{52, 64, 33, 58, 83}};

public:
    int OldCellX = 0; // column and row last entered or clicked
    int OldCellY = 1;
};
