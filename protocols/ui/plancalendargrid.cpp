// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/ui/plancalendargrid.h"

#include "diagrams/gridpaint.h"
#include "model/trainingplan.h"
#include "model/trainingplancalendar.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

// MIME type under which TZoneList writes a dragged row's index and TCalendarGrid reads it back.
// Both sides use this one name, so a drag from anywhere else never carries it and is refused.
const char *const ZoneMimeType = "application/x-tervalo-zone";

namespace {

// Fixed height that every zone list row reports through sizeHint, whatever height the font would
// give.
constexpr int ZoneRowHeight = 30;

// Draws each zone list row in three layers: a white background (grey when selected), then a thin
// bar in the row's zone colour taken from the list by row number, then the item text to the right
// of the bar.
class TZoneListDelegate : public QStyledItemDelegate
{
public:
    explicit TZoneListDelegate(TZoneList *List) : QStyledItemDelegate(List), FList(List) {}

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        const QRect r = Option.rect;
        Painter->save();
        Painter->fillRect(r, (Option.state & QStyle::State_Selected) ? QColor(192, 192, 192) : QColor(Qt::white));
        // The bar sits 8 px in, is 4 px wide and is inset 3 px at top and bottom. For example, a
        // row rect of (0,0,200,30) gives the bar (8,3,4,24), and the text starts at x = 20 so it
        // clears the bar.
        Painter->fillRect(QRect(r.left() + 8, r.top() + 3, 4, r.height() - 6),
                          ColorFromBGR(FList->ZoneColor(Index.row())));
        QFont font = Option.font;
        font.setPointSize(12);
        Painter->setFont(font);
        Painter->setPen(Qt::black);
        Painter->drawText(r.adjusted(20, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                          Index.data().toString());
        Painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        // Keeps the width the base delegate computes and replaces only the height.
        return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), ZoneRowHeight);
    }

private:
    TZoneList *FList;
};

// Paints the heading row, the zone cells from the plan's zones and the date strip, and edits zone
// cells through a combo of the plan's zone names and duration cells through an input mask.
class TCalendarDelegate : public QStyledItemDelegate
{
public:
    explicit TCalendarDelegate(TCalendarGrid *Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        const QRect r = Option.rect;
        const QString text = Index.data().toString();
        const bool selected = Option.state & QStyle::State_Selected;
        Painter->save();
        // Row 0 is the heading row and always gets the heading colour, even when it is selected.
        Painter->fillRect(r, Index.row() == 0 ? QColor(0xe6, 0xeb, 0xf1)
                             : selected       ? QColor(0xc6, 0xdc, 0xef)
                                              : QColor(Qt::white));
        if (Index.row() >= 1 && Index.column() == CalendarZoneColumn) {
            // CalendarZoneRole holds the zone index + 1, with 0 meaning none, so the value is
            // shifted back by one before ZoneAt. Without a plan, no zone is looked up at all.
            const TTrainingZone *zone =
                FGrid->Plan() ? FGrid->Plan()->ZoneAt(Index.data(CalendarZoneRole).toInt() - 1) : nullptr;
            if (zone) {
                FillGradient(*Painter, r, ColorFromBGR(zone->Farbe));
                DrawCellText(*Painter, r, zone->Name, 2, 2);
            } else if (!text.isEmpty()) {
                Painter->fillRect(r, QColor(0xd4, 0xd8, 0xde));
            }
        } else {
            DrawCellText(*Painter, r, text, 3, -1, Qt::black, Index.row() == 0);
            const QVariant color = Index.data(CalendarColorRole);
            // Only date cells of day rows that carry any CalendarColorRole value get the 5 px
            // white-to-black strip at their right edge. The stored colour value decides only
            // whether the strip is drawn, not its colours.
            if (Index.row() >= 1 && Index.column() == CalendarDateColumn && color.isValid()) {
                QLinearGradient strip(r.right() - 5, 0, r.right(), 0);
                strip.setColorAt(0, Qt::white);
                strip.setColorAt(1, Qt::black);
                Painter->fillRect(QRect(r.right() - 4, r.top(), 5, r.height()), strip);
            }
        }
        Painter->restore();
    }

    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        // The zone column edits through a combo of the plan's zone names. setEditorData and
        // setModelData take the combo position as the zone index.
        if (Index.column() == CalendarZoneColumn) {
            auto *box = new QComboBox(Parent);
            box->setObjectName(QStringLiteral("cbZoneEditor"));
            QFont font = box->font();
            font.setPointSize(10);
            box->setFont(font);
            QStringList names;
            if (FGrid->Plan())
                FGrid->Plan()->FillList(names, false);
            box->addItems(names);
            return box;
        }
        auto *editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
        // Only a line edit in the duration column gets the mask; every other column keeps Qt's
        // default editor unchanged.
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && Index.column() == CalendarDurationColumn)
            line->setInputMask(QStringLiteral("00:00"));
        return editor;
    }

    void setEditorData(QWidget *Editor, const QModelIndex &Index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(Editor)) {
            // A stored 0 (no zone) becomes index -1, which leaves the combo with no current entry.
            box->setCurrentIndex(Index.data(CalendarZoneRole).toInt() - 1);
            return;
        }
        QStyledItemDelegate::setEditorData(Editor, Index);
    }

    void setModelData(QWidget *Editor, QAbstractItemModel *Model, const QModelIndex &Index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(Editor)) {
            // The number, not the text, decides the day's zone; the text follows with the
            // next rebuild of the calendar.
            const int k = box->currentIndex();
            // For example, picking the third entry (index 2) stores 3, and a combo with no current
            // entry (index -1) stores 0, meaning no zone.
            Model->setData(Index, k >= 0 ? k + 1 : 0, CalendarZoneRole);
            return;
        }
        QStyledItemDelegate::setModelData(Editor, Model, Index);
    }

private:
    TCalendarGrid *FGrid;
};

} // namespace

// The list only starts drags, never takes drops, copies rather than moves, and allows one selected
// row at a time.
TZoneList::TZoneList(QWidget *Parent) : QListWidget(Parent)
{
    setItemDelegate(new TZoneListDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

QStringList TZoneList::mimeTypes() const
{
    return {QString::fromLatin1(ZoneMimeType)};
}

// Only the first item's row is written, as decimal text: row 4 becomes "4". With no items there is
// no data, so there is nothing to drag.
QMimeData *TZoneList::mimeData(const QList<QListWidgetItem *> &Items) const
{
    if (Items.isEmpty())
        return nullptr;
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(ZoneMimeType), QByteArray::number(row(Items.first())));
    return mime;
}

// Drops are enabled on the viewport as well as on the widget, because an item view receives drag
// events through its viewport.
TCalendarGrid::TCalendarGrid(QWidget *Parent) : QTableWidget(Parent)
{
    StyleGrid(this);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(20);
    setItemDelegate(new TCalendarDelegate(this));
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

// Returns the dragged zone index only when the data has the zone type, parses as an integer and
// names an existing zone of the current plan. Otherwise it returns -1. For example, with three
// zones "2" gives 2, while "7" or text that is not a number gives -1.
int TCalendarGrid::zoneOf(const QMimeData *Data) const
{
    if (!Data || !Data->hasFormat(QString::fromLatin1(ZoneMimeType)))
        return -1;
    bool ok = false;
    const int zone = Data->data(QString::fromLatin1(ZoneMimeType)).toInt(&ok);
    return ok && FPlan && FPlan->ZoneAt(zone) ? zone : -1;
}

bool TCalendarGrid::isDayRow(int Row) const
{
    // The one row of a plan without days has no date and is no day.
    const QTableWidgetItem *date = item(Row, CalendarDateColumn);
    // Besides the column test of CalendarAcceptsZoneDrop, a day row needs a date item with text.
    return CalendarAcceptsZoneDrop(CalendarZoneColumn, Row, rowCount()) && date && !date->text().isEmpty();
}

bool TCalendarGrid::accepts(const QPoint &Pos, const QMimeData *Data) const
{
    const QModelIndex index = indexAt(Pos);
    // A drop target needs all three: a valid zone in the data, the pointer over a cell of the zone
    // column, and a day row.
    return zoneOf(Data) >= 0 && index.isValid() && index.column() == CalendarZoneColumn && isDayRow(index.row());
}

void TCalendarGrid::dragEnterEvent(QDragEnterEvent *Event)
{
    // Entering checks only the data, not the position, so the drag stays alive over headings and
    // non-day rows, and dragMoveEvent decides cell by cell.
    if (zoneOf(Event->mimeData()) >= 0)
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TCalendarGrid::dragMoveEvent(QDragMoveEvent *Event)
{
    if (accepts(Event->position().toPoint(), Event->mimeData()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TCalendarGrid::dropEvent(QDropEvent *Event)
{
    const QPoint pos = Event->position().toPoint();
    if (!accepts(pos, Event->mimeData())) {
        Event->ignore();
        return;
    }
    const int row = indexAt(pos).row();
    const int zone = zoneOf(Event->mimeData());
    Event->acceptProposedAction();
    DropZone(row, zone);
}

// Checks cell, zone and day row again on its own, because it can be called directly as well as
// from dropEvent.
bool TCalendarGrid::DropZone(int Row, int Zone)
{
    QTableWidgetItem *cell = item(Row, CalendarZoneColumn);
    const TTrainingZone *zone = FPlan ? FPlan->ZoneAt(Zone) : nullptr;
    if (!cell || !zone || !isDayRow(Row))
        return false;
    {
        // Signals are blocked while the cell changes, so no itemChanged fires for the drop.
        // zoneDropped, emitted afterwards, is the only notice and comes once both role and text
        // are set.
        const QSignalBlocker block(this);
        cell->setData(CalendarZoneRole, Zone + 1);
        cell->setText(zone->Name);
    }
    emit zoneDropped(Row, Zone);
    return true;
}

void TCalendarGrid::keyPressEvent(QKeyEvent *Event)
{
    // Enter outside editing means leaving the calendar. While an editor is open, Enter goes to the
    // base class so the editor commits.
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
        state() != QAbstractItemView::EditingState) {
        emit calendarLeft();
        Event->accept();
        return;
    }
    QTableWidget::keyPressEvent(Event);
}

void TCalendarGrid::focusOutEvent(QFocusEvent *Event)
{
    // The base class handles the focus loss before the grid decides whether to report that it was
    // left.
    QTableWidget::focusOutEvent(Event);
    // An open cell editor takes the focus without the grid being left.
    if (state() != QAbstractItemView::EditingState)
        emit calendarLeft();
}
