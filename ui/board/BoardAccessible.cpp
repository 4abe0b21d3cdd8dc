#include "BoardAccessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QString>
#include <map>

#include "BoardView.h"

namespace {

using puzzle::ReadingCell;
using puzzle::ReadingIndex;

class BoardCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    BoardCell(TBoardView* board, puzzle::Cell cell) : board_(board), cell_(cell) {}

    bool isValid() const override { return !board_.isNull(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(board_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return board_->CellName(cell_);
        if (t == QAccessible::Description) return board_->CellDescription(cell_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!board_) return {};
        const QRect cell = TBoardView::CellRect(cell_);
        return QRect(board_->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        if (isValid() && board_->hasFocus() && board_->Cursor() == cell_) state.focused = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                       : nullptr;
    }

    bool isSelected() const override { return false; }
    int columnExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    int columnIndex() const override { return cell_.x; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int rowIndex() const override { return cell_.y; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<TBoardView> board_;
    puzzle::Cell cell_;
};

class BoardTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardTable(TBoardView* board) : QAccessibleWidget(board, QAccessible::Table) {}
    ~BoardTable() override {
        for (const auto& [index, id] : cells_) QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QStringLiteral("盤面") : QAccessibleWidget::text(t);
    }
    int childCount() const override { return puzzle::kCells; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= puzzle::kCells) return nullptr;
        // Made on first request and kept, so that each cell has one identity.
        auto found = cells_.find(index);
        if (found == cells_.end())
            found = cells_
                        .emplace(index, QAccessible::registerAccessibleInterface(
                                            new BoardCell(View(), ReadingCell(index))))
                        .first;
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (const auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface())
            return ReadingIndex({cell->columnIndex(), cell->rowIndex()});
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        if (!widget()->rect().contains(local)) return nullptr;
        const auto cell = TBoardView::CellUnder(local);
        return cell ? child(ReadingIndex(*cell)) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return View()->hasFocus() ? child(ReadingIndex(View()->Cursor())) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        return puzzle::OnBoard(column, row) ? child(ReadingIndex({column, row})) : nullptr;
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return QStringLiteral("%1列").arg(column + 1); }
    QString rowDescription(int row) const override { return QStringLiteral("%1行").arg(row + 1); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return puzzle::kSize; }
    int rowCount() const override { return puzzle::kSize; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The cells read the board whenever asked; a cell said to have changed is
    // made anew, so that a reader takes it for a new object when it gets the
    // focus again.
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        for (int row = event->firstRow(); row <= event->lastRow(); ++row)
            for (int column = event->firstColumn(); column <= event->lastColumn(); ++column)
                if (const auto found = cells_.find(ReadingIndex({column, row})); found != cells_.end()) {
                    QAccessible::deleteAccessibleInterface(found->second);
                    cells_.erase(found);
                }
    }

private:
    TBoardView* View() const { return static_cast<TBoardView*>(widget()); }

    mutable std::map<int, QAccessible::Id> cells_;
};

QAccessibleInterface* BoardFactory(const QString&, QObject* object) {
    auto* board = qobject_cast<TBoardView*>(object);
    return board ? new BoardTable(board) : nullptr;
}

}  // namespace

void InstallBoardAccessibility() { QAccessible::installFactory(&BoardFactory); }
