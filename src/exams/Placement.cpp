#include "exams/Placement.h"

#include <algorithm>
#include <utility>

namespace velmora::exams {

void Placement::reset(int cards, int rows, int columns) {
    cards_.resize(cards);
    for (int i = 0; i < cards; ++i) cards_[i] = i;
    columns_ = columns;
    cells_ = QVector<QVector<int>>(rows, QVector<int>(columns, Empty));
}

void Placement::addColumn() {
    ++columns_;
    for (QVector<int>& row : cells_) row.append(Empty);
}

int Placement::card(int index) const { return index >= 0 && index < cards_.size() ? cards_[index] : Empty; }

int Placement::cell(int row, int column) const {
    if (row < 0 || row >= cells_.size() || column < 0 || column >= columns_) return Empty;
    return cells_[row][column];
}

QVector<int> Placement::rowCourses(int row) const {
    QVector<int> out;
    for (int k = 0; k < columns_; ++k)
        if (cell(row, k) != Empty) out << cell(row, k);
    return out;
}

QVector<int> Placement::allCourses() const {
    QVector<int> out;
    for (int c : cards_)
        if (c != Empty) out << c;
    for (const QVector<int>& row : cells_)
        for (int c : row)
            if (c != Empty) out << c;
    std::sort(out.begin(), out.end());
    return out;
}

int* Placement::cardAt(int index) { return index >= 0 && index < cards_.size() ? &cards_[index] : nullptr; }

int* Placement::cellAt(int row, int column) {
    if (row < 0 || row >= cells_.size() || column < 0 || column >= columns_) return nullptr;
    return &cells_[row][column];
}

bool Placement::exchange(int* from, int* to) {
    if (!from || !to || from == to || *from == Empty) return false;
    std::swap(*from, *to);
    return true;
}

bool Placement::cardToCell(int card, int row, int column) { return exchange(cardAt(card), cellAt(row, column)); }

bool Placement::cellToCard(int row, int column, int card) { return exchange(cellAt(row, column), cardAt(card)); }

bool Placement::cellToCell(int fromRow, int fromColumn, int row, int column) {
    return exchange(cellAt(fromRow, fromColumn), cellAt(row, column));
}

} // namespace velmora::exams
