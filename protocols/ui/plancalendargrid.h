// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two lists of the plan editor that zones travel between: the owner-drawn zone list, whose
// entries can be dragged, and the calendar grid, whose zone cells take a dropped zone, edit the
// zone through a drop-down of the zone names and the duration through the mask "00:00".
#include <QListWidget>
#include <QTableWidget>

class TTrainingPlan;

// Item data of the calendar grid beside Qt's own.
enum TCalendarRole {
    CalendarZoneRole = Qt::UserRole + 200,  // int: zone index + 1 of a zone cell, 0 none
    CalendarColorRole = Qt::UserRole + 201, // int: blue-green-red colour of a date cell (Sundays)
};

// The MIME type a dragged zone travels in (its index as text).
extern const char *const ZoneMimeType;

class TZoneList : public QListWidget
{
    Q_OBJECT
public:
    explicit TZoneList(QWidget *Parent = nullptr);
    // The zone colours the rows are drawn with, in list order (blue-green-red).
    void SetZoneColors(const QList<int> &Colors)
    {
        FColors = Colors;
        viewport()->update();
    }
    int ZoneColor(int Row) const { return FColors.value(Row, 0xFFFFFF); }

protected:
    QMimeData *mimeData(const QList<QListWidgetItem *> &Items) const override;
    QStringList mimeTypes() const override;

private:
    QList<int> FColors;
};

class TCalendarGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit TCalendarGrid(QWidget *Parent = nullptr);
    // The plan whose zones name and colour the zone cells (not owned).
    void SetPlan(const TTrainingPlan *Plan)
    {
        FPlan = Plan;
        viewport()->update();
    }
    const TTrainingPlan *Plan() const { return FPlan; }

    // Puts zone Zone into the zone cell of Row as a drop does; false when the cell takes none.
    bool DropZone(int Row, int Zone);

signals:
    // A zone was dropped onto a day's zone cell (the cell already shows it).
    void zoneDropped(int Row, int Zone);
    // The grid was left or Enter pressed in it: the typed rows belong into the plan.
    void calendarLeft();

protected:
    void dragEnterEvent(QDragEnterEvent *Event) override;
    void dragMoveEvent(QDragMoveEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;

private:
    int zoneOf(const QMimeData *Data) const;
    bool isDayRow(int Row) const;
    bool accepts(const QPoint &Pos, const QMimeData *Data) const;

    const TTrainingPlan *FPlan = nullptr;
};
