// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/modegrid.h"

#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

#include "app/language.h"
#include "app/modecell.h"

namespace {

// Lays out a cell for each mode of one kind of object and steers focus and keys among them.
// SetKind rebuilds everything and stores the cells row by row, an order the arrow keys' arithmetic
// relies on. Terms come down through ShowMix; changes go up only as signals, whether from a cell's
// mouse handling or from keyPressEvent here. One cell is current from construction on, and
// MakeCurrent keeps it the only one Tab can reach.
constexpr int CellWidth = 30;
constexpr int CellHeight = 34;
constexpr int Gap = 2;
constexpr int RowHeadingWidth = 40;
constexpr int HeadingHeight = 16;

// The mode in the grid's column and row.
TModeIndex IndexAt(TWaveKind kind, int column, int row)
{
    TModeIndex index;
    switch (kind) {
    case wkCircle:
        // Column 0 is m 0, which has no partner; after it, odd columns are the cos half and even
        // ones the sin half: column 5 gives 6 / 2 = 3, column 6 gives 7 / 2 = 3 with Partner set.
        index.Diameters = (column + 1) / 2;
        index.Partner = column > 0 && column % 2 == 0;
        index.Nodes = row;
        break;
    case wkSquare:
        index.Nodes = column;
        index.Nodes2 = row;
        break;
    default:
        index.Nodes = column;
        break;
    }
    return index;
}

// A number as the window's language writes it: a decimal comma in
// Hungarian, and a true minus sign.
QString Number(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (CurrentLanguage() == TLanguage::Hungarian)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    text.replace(QLatin1Char('-'), QChar(0x2212));
    return text;
}

} // namespace

TModeGrid::TModeGrid(QWidget *parent) : QWidget(parent)
{
    // Gives the grid a current cell at once; the name signal sent here reaches nobody, as nothing
    // can be connected yet.
    SetKind(wkString);
}

void TModeGrid::SetKind(TWaveKind kind)
{
    // Asked before the cells go, since deleting the focused one loses the focus.
    const bool hadFocus = FCurrent != nullptr && FCurrent->hasFocus();
    // Deleted at once, so pointers got from Cell or CurrentCell end here.
    qDeleteAll(FCells);
    qDeleteAll(FHeadings);
    FCells.clear();
    FHeadings.clear();
    // Cleared so that MakeCurrent below does not touch a deleted cell, and so that Name sends no
    // signal while the cells are built.
    FCurrent = nullptr;
    FKind = kind;
    FColumns = kind == wkCircle ? 1 + 2 * MaxDiameters : kind == wkSquare ? 6 : 11;
    FRows = kind == wkCircle ? 11 : kind == wkSquare ? 6 : 1;
    const int headingRows = kind == wkCircle ? 2 : 1;
    const int top = headingRows * HeadingHeight;

    auto heading = [this](const QString &text, const QRect &place) {
        auto *label = new QLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(place);
        label->show();
        FHeadings.push_back(label);
    };
    // Across: N (the string, the rectangle) or m with its cos | sin halves.
    for (int column = 0; column < FColumns; ++column) {
        const TModeIndex index = IndexAt(kind, column, 0);
        const int left = RowHeadingWidth + column * (CellWidth + Gap);
        if (kind != wkCircle) {
            heading(QStringLiteral("N %1").arg(index.Nodes),
                    QRect(left, 0, CellWidth, HeadingHeight));
        } else if (index.Diameters == 0) {
            heading(QStringLiteral("m 0"), QRect(left, 0, CellWidth, HeadingHeight));
        } else if (!index.Partner) {
            // One heading spans both halves, 2 * 30 + 2 = 62 pixels, so only the cos column makes
            // it.
            heading(QStringLiteral("m %1").arg(index.Diameters),
                    QRect(left, 0, 2 * CellWidth + Gap, HeadingHeight));
            heading(QStringLiteral("cos"), QRect(left, HeadingHeight, CellWidth, HeadingHeight));
        } else {
            heading(QStringLiteral("sin"), QRect(left, HeadingHeight, CellWidth, HeadingHeight));
        }
    }
    // Down: N (the circle) or M (the rectangle).
    if (kind != wkString)
        for (int row = 0; row < FRows; ++row)
            heading(QStringLiteral("%1 %2").arg(kind == wkCircle ? 'N' : 'M').arg(row),
                    QRect(0, top + row * (CellHeight + Gap), RowHeadingWidth - 4, CellHeight));

    for (int row = 0; row < FRows; ++row)
        for (int column = 0; column < FColumns; ++column) {
            auto *cell = new TModeCell(IndexAt(kind, column, row), this);
            cell->setGeometry(RowHeadingWidth + column * (CellWidth + Gap),
                              top + row * (CellHeight + Gap), CellWidth, CellHeight);
            cell->setFocusPolicy(Qt::ClickFocus);
            connect(cell, &TModeCell::TermChanged, this, &TModeGrid::TermChanged);
            connect(cell, &TModeCell::TermRemoved, this, &TModeGrid::TermRemoved);
            connect(cell, &TModeCell::FocusEntered, this, [this, cell] { MakeCurrent(cell); });
            cell->show();
            FCells.push_back(cell);
            Name(cell);
        }
    // No gap follows the last cell: the string's grid is 40 + 11 * 32 - 2 = 390 wide and 16 + 36 -
    // 2 = 50 high.
    setFixedSize(RowHeadingWidth + FColumns * (CellWidth + Gap) - Gap,
                 top + FRows * (CellHeight + Gap) - Gap);
    if (hadFocus)
        SetCurrentCell(FCells.front());
    else
        MakeCurrent(FCells.front());
}

void TModeGrid::ShowMix(const TModeMix &mix)
{
    for (TModeCell *cell : FCells) {
        const TMixTerm *term = mix.Kind() == FKind ? mix.Find(cell->Index()) : nullptr;
        const bool wasIn = cell->InMix();
        // A copy, because SetTerm overwrites the term that Term() refers to.
        const TMixTerm was = cell->Term();
        cell->SetTerm(term);
        if (cell->InMix() != wasIn || cell->Term() != was)
            Name(cell);
    }
}

void TModeGrid::Retranslate()
{
    for (TModeCell *cell : FCells)
        Name(cell);
}

TModeCell *TModeGrid::Cell(const TModeIndex &index) const
{
    for (TModeCell *cell : FCells)
        if (cell->Index() == index)
            return cell;
    return nullptr;
}

QString TModeGrid::CellName(TWaveKind kind, const TModeCell &cell)
{
    const TModeIndex &i = cell.Index();
    QString mode;
    if (kind == wkCircle)
        mode = i.Partner ? QStringLiteral("(m %1, N %2, sin)").arg(i.Diameters).arg(i.Nodes)
                         : QStringLiteral("(m %1, N %2)").arg(i.Diameters).arg(i.Nodes);
    else if (kind == wkSquare)
        mode = QStringLiteral("(N %1, M %2)").arg(i.Nodes).arg(i.Nodes2);
    else
        mode = QStringLiteral("(N %1)").arg(i.Nodes);
    if (!cell.InMix())
        return tr("%1 nincs a keverékben").arg(mode);
    // The phase is brought into range for the name, so a term at -90 reads 270°.
    return tr("%1 amplitúdó %2, fázis %3°")
        .arg(mode, Number(cell.Term().Amplitude, 2),
             Number(TModeCell::WholePhase(cell.Term().PhaseDeg), 0));
}

void TModeGrid::Name(TModeCell *cell)
{
    const QString name = CellName(FKind, *cell);
    cell->setAccessibleName(name);
    cell->setToolTip(name);
    if (cell == FCurrent)
        emit CurrentNameChanged(name);
}

// The current cell is the one the tab order reaches.
void TModeGrid::MakeCurrent(TModeCell *cell)
{
    if (cell == FCurrent)
        return;
    // The former cell leaves the tab order but can still be clicked.
    if (FCurrent != nullptr)
        FCurrent->setFocusPolicy(Qt::ClickFocus);
    FCurrent = cell;
    FCurrent->setFocusPolicy(Qt::StrongFocus);
    emit CurrentNameChanged(FCurrent->accessibleName());
}

void TModeGrid::SetCurrentCell(TModeCell *cell)
{
    // Made current before the focus moves, so FocusEntered finds nothing left to do, and the cell
    // is current even if the focus cannot move yet.
    MakeCurrent(cell);
    cell->setFocus(Qt::OtherFocusReason);
}

void TModeGrid::Move(int columns, int rows)
{
    // FCurrent must be one of FCells. With 11 columns, place 14 is column 3 of row 1; one row down
    // is 2 * 11 + 3 = 25. The clamps stop at the edges, without wrapping.
    const auto at =
        static_cast<int>(std::find(FCells.begin(), FCells.end(), FCurrent) - FCells.begin());
    const int column = std::clamp(at % FColumns + columns, 0, FColumns - 1);
    const int row = std::clamp(at / FColumns + rows, 0, FRows - 1);
    SetCurrentCell(FCells[static_cast<std::size_t>(row * FColumns + column)]);
}

// A cell handles no keys itself, so Qt passes those pressed on it up to here.
void TModeGrid::keyPressEvent(QKeyEvent *event)
{
    // The modifiers are not looked at: [ and ] take AltGr on many layouts.
    if (FCurrent == nullptr) {
        QWidget::keyPressEvent(event);
        return;
    }
    TModeCell &cell = *FCurrent;
    TMixTerm term = cell.Term();
    switch (event->key()) {
    case Qt::Key_Left:
        Move(-1, 0);
        break;
    case Qt::Key_Right:
        Move(1, 0);
        break;
    case Qt::Key_Up:
        Move(0, -1);
        break;
    case Qt::Key_Down:
        Move(0, 1);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // The default term has amplitude 1; from 0 the first press gives 0.05 or -0.05.
        if (!cell.InMix())
            term.Amplitude = 0;
        // Rounding to hundredths keeps repeated steps from drifting. Reaching 0 still changes the
        // term rather than removing it.
        term.Amplitude = TModeCell::HeldAmplitude(
            term.Amplitude + (event->key() == Qt::Key_Plus ? AmplitudeStep : -AmplitudeStep));
        emit TermChanged(term);
        break;
    case Qt::Key_BracketLeft:
    case Qt::Key_BracketRight:
        if (cell.InMix()) {
            // Wraps both ways: 0 - 15 gives 345, and 345 + 15 gives 0.
            term.PhaseDeg = TModeCell::WholePhase(
                term.PhaseDeg + (event->key() == Qt::Key_BracketRight ? PhaseStep : -PhaseStep));
            emit TermChanged(term);
        }
        break;
    case Qt::Key_Space:
        if (cell.InMix())
            emit TermRemoved(cell.Index());
        else
            emit TermChanged(TMixTerm{cell.Index()});
        break;
    case Qt::Key_Delete:
        if (cell.InMix())
            emit TermRemoved(cell.Index());
        break;
    default:
        // Other keys go on to the parent, so this returns before the accept below.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}
