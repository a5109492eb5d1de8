#pragma once
// The pictures of the import windows, drawn by the program: the title strip,
// the spreadsheet picture of the start panel, the hourglass of the wait
// panel, and the record browser's toolbar and delete-confirmation panel.
#include <QPixmap>
#include <QSize>
#include <QString>

namespace velmora::students::pictures {

QPixmap titleStrip(const QSize& size, const QString& caption);
QPixmap spreadsheetInvitation(const QSize& size);
QPixmap hourglass(const QSize& size);
// Two rows of five buttons; hot spot i (0..4 top row, 5..9 bottom row,
// right to left) has its own caption.
QPixmap browserToolbar(const QSize& size);
QPixmap deleteConfirmation(const QSize& size);

} // namespace velmora::students::pictures
