#pragma once
// The pictures of the import windows, drawn by the program: the title strip,
// the spreadsheet picture of the start panel, the hourglass of the wait
// panel, and the record browser's toolbar and delete-confirmation panel.
// The words drawn into a picture are added to `captions` when given.
#include "platform/ui/PaintedText.h"

#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace velmora::students::pictures {

QPixmap titleStrip(const QSize& size, const QString& caption, QList<ui::PaintedText>* captions = nullptr);
QPixmap spreadsheetInvitation(const QSize& size, QList<ui::PaintedText>* captions = nullptr);
QPixmap hourglass(const QSize& size);
// Two rows of five buttons; hot spot i (0..4 top row, 5..9 bottom row,
// right to left) has its own caption.
QPixmap browserToolbar(const QSize& size, QList<ui::PaintedText>* captions = nullptr);
QPixmap deleteConfirmation(const QSize& size, QList<ui::PaintedText>* captions = nullptr);

} // namespace velmora::students::pictures
