#pragma once
// Where the courses of a planning board stand: each card and each slot cell
// holds one course (an index into the board's course list) or none. Every
// move exchanges what the two places hold, so a course dropped on an occupied
// place sends the course there back to where the dragged one came from: no
// course is ever lost or doubled.
#include <QVector>

namespace velmora::exams {

class Placement {
public:
    static constexpr int Empty = -1;

    // Card i holds course i; every cell of rows x columns is empty.
    void reset(int cards, int rows, int columns);
    void addColumn();

    int cardCount() const { return cards_.size(); }
    int rowCount() const { return cells_.size(); }
    int columnCount() const { return columns_; }
    int card(int index) const;
    int cell(int row, int column) const;
    // The courses of a row's cells in column order (empty cells left out).
    QVector<int> rowCourses(int row) const;
    // Every course held anywhere, sorted (for checks that nothing is lost).
    QVector<int> allCourses() const;

    // Each returns false, changing nothing, when the source is empty, a
    // place does not exist, or source and target are the same place.
    bool cardToCell(int card, int row, int column);
    bool cellToCard(int row, int column, int card);
    bool cellToCell(int fromRow, int fromColumn, int row, int column);

private:
    int* cardAt(int index);
    int* cellAt(int row, int column);
    static bool exchange(int* from, int* to);

    QVector<int> cards_;
    QVector<QVector<int>> cells_;
    int columns_ = 0;
};

} // namespace velmora::exams
