// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cell painting shared by the grids of the main window: colours come from the model as
// blue-green-red ints; cells are filled plain or with a white-to-colour gradient.
#include <QColor>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

class QPainter;

// Item data roles the grids use beside Qt's own.
enum TGridRole {
    CellColorRole = Qt::UserRole + 100, // int, blue-green-red; absent or < 0: no colour
};

QColor ColorFromBGR(int Color);
int BGRFromColor(const QColor &Color);

// Horizontal gradient from white at the left to Color at the right; Rounded gives the ends
// a soft radius.
void FillGradient(QPainter &Painter, const QRect &Rect, const QColor &Color, bool Rounded = false);
// Text at Left/Top pixels inside Rect, vertically centred when Top < 0.
void DrawCellText(QPainter &Painter, const QRect &Rect, const QString &Text, int Left, int Top,
                  const QColor &Color = Qt::black, bool Bold = false);

// The common look of the main window's grids: plain, light lines, no focus rectangle.
class QTableWidget;
void StyleGrid(QTableWidget *Grid);
