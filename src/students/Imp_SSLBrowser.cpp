// The record browser of the courses import window: steps through the
// window's row set ImportRows and shows fields 0..4 of its current row,
// adds, edits and deletes rows, filters orig by grade and class, rebuilds T1
// from orig, empties the tables, and runs the database self-test. Its
// messages are the plain English texts of a developer's tool.
#include "Imp_SSL.h"

#include "OrigRebuild.h"

#include "data/DataRoot.h"
#include "platform/log/Log.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "ImportPictures.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmora::students {

namespace {

// Toolbar measures in twips. Five hot spots of 1050 fill the width (5 x 1050 = 5250), and two rows
// of 472 make 944, so the tall size of 945 holds both rows while the short size of 495 holds only
// the first. Change them together, or the hot spots no longer fill the toolbar.
constexpr int ToolbarWidth = 5250;
constexpr int ToolbarShort = 495;
constexpr int ToolbarTall = 945;
constexpr int HotSpotWidth = 1050;
constexpr int HotSpotHeight = 472;

void browserMessage(const QString& text) { ShowMessage(QStringLiteral("Velmora"), text, 1, 0); }

// A database failure of the browser: logged, and told in its own words.
void browserFailure(const char* what, const db::DbError& e) {
    // The log line names the step that failed, while the user sees only the database's own
    // message.
    log::failure(lcStudents(), QStringLiteral("record browser: ") + QLatin1String(what), e.message());
    browserMessage(e.message());
}

QLabel* caption(QWidget* parent, const QString& text, int left, int top, int width = 1300) {
    auto* label = new QLabel(text, parent);
    ui::place(label, left, top, width, 400);
    // AlignAbsolute keeps the text on the right: without it Qt swaps left and right in a
    // right-to-left layout.
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The button is never hidden by a call; its position right of the visible area keeps it out of
// sight. Buttons fill a grid of two columns: index 5 gives column 1, row 2, so left is 8190 + 1500
// = 9690 and top is 1300 + 2 x 420 = 2140.
QPushButton* hiddenButton(QWidget* parent, const char* name, const QString& text, int index) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    ui::place(b, 8190 + (index % 2) * 1500, 1300 + (index / 2) * 420, 1450, 375);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// Runs once, at the end of the constructor, and only creates and connects the controls. Form_Load
// calls browserLoadStep afterwards, which gives the starting positions, toolbar height and texts,
// so those values belong there and not here.
void Imp_SSL::buildBrowser() {
    // Display frame, below the visible area.
    ShowFrame = new QFrame(this);
    ShowFrame->setObjectName(QStringLiteral("ShowFrame"));
    ui::place(ShowFrame, 630, 7800, 6495, 4170);
    ShowFrame->setFrameShape(QFrame::Box);

    // Label for field 0. Its text "1" is only a placeholder, cleared by browserLoadStep.
    auto* number = new QLabel(QStringLiteral("1"), ShowFrame);
    number->setFont(ui::vbFont(QStringLiteral("Arial"), 15.75));
    ui::place(number, 5300, 250, 900, 500);
    number->setAlignment(Qt::AlignCenter);
    ShowIt.insert(0, number);
    // The first number is the field's position in the row set and the key in ShowIt, not the order
    // on screen: field 4 stands second from the top. Together with field 0 above, keys 0..4 must
    // all exist, because the showing code uses ShowIt[i] without a check.
    const struct { int field; const char16_t* text; int top; } rows[] = {
        {1, u"اسم الطالب", 900}, {4, u"السجل", 1400}, {2, u"الصف", 1900}, {3, u"الفصل", 2400}};
    for (const auto& r : rows) {
        caption(ShowFrame, QString::fromUtf16(r.text), 4900, r.top);
        auto* value = new QLabel(ShowFrame);
        ui::place(value, 300, r.top, 4500, 400);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        ShowIt.insert(r.field, value);
    }
    for (auto it = ShowIt.begin(); it != ShowIt.end(); ++it)
        it.value()->setObjectName(QStringLiteral("ShowIt_%1").arg(it.key()));

    Command4 = new QPushButton(QStringLiteral("اعرض"), ShowFrame);
    Command4->setObjectName(QStringLiteral("Command4"));
    ui::place(Command4, 300, 300, 1200, 400);
    connect(Command4, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::Command4_Click", this, &Imp_SSL::Command4_Click));

    Picture1 = new QLabel(ShowFrame);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // Built at the tall size because the picture below is drawn to the label's current size and
    // has to cover both rows. browserLoadStep then shrinks the label to the short size.
    ui::place(Picture1, 480, 2850, ToolbarWidth, ToolbarTall);
    QList<ui::PaintedText> captions;
    const QPixmap toolbar = pictures::browserToolbar(Picture1->size(), &captions);
    ui::setCaptionedPixmap(Picture1, toolbar, captions);
    // Anchored at the top left, so the short toolbar shows the upper row of the picture and cuts
    // off the lower one.
    Picture1->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignTop);
    for (int i = 0; i < 10; ++i) {
        auto* spot = new ui::HoverLabel(Picture1);
        spot->setObjectName(QStringLiteral("DataRun_%1").arg(i));
        // Hot spots count from right to left. Spot 0 is the rightmost of the upper row, at left
        // 5250 - 1050 = 4200; spot 7 is column 2 of row 1, at left 5250 - 3 x 1050 = 2100 and top
        // 472.
        const int col = i % 5, row = i / 5;
        ui::place(spot, ToolbarWidth - (col + 1) * HotSpotWidth, row * HotSpotHeight, HotSpotWidth, HotSpotHeight);
        spot->setAttribute(Qt::WA_TranslucentBackground);
        connect(spot, &ui::HoverLabel::clicked, this,
                ui::guard(lcStudents(), "Imp_SSL::DataRun_Click", [this, i] { DataRun_Click(i); }));
        connect(spot, &ui::HoverLabel::pointerMoved, this,
                ui::guard(lcStudents(), "Imp_SSL::DataRun_MouseMove", [this, i] { DataRun_MouseMove(i); }));
        DataRun.insert(i, spot);
    }
    Shape1 = new QFrame(Picture1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setStyleSheet(QStringLiteral("border: 2px solid #C03030;"));
    // The same place DataRun_MouseMove(0) works out, so the marker starts on hot spot 0: 4200 +
    // 1050 - 280 = 4970, with top 50.
    ui::place(Shape1, ToolbarWidth - 280, 50, 165, 255);
    // The marker lies over a hot spot, so it must let the mouse through; otherwise it would take
    // the clicks and moves meant for the spot beneath it.
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Entry frame, stored hidden.
    AddNewFrame = new QFrame(this);
    AddNewFrame->setObjectName(QStringLiteral("AddNewFrame"));
    AddNewFrame->resize(ui::tw(6255), ui::tw(4380));
    AddNewFrame->setFrameShape(QFrame::Box);
    AddNewFrame->setAutoFillBackground(true);
    // The box number is also the field number that Rec_AddIt_Click and Rec_EditIt_Click write to,
    // so 0..7 must all be present. Box 2 and box 7 carry the same caption but feed different
    // fields.
    const struct { int box; const char16_t* text; int top; } boxes[] = {
        {0, nullptr, 100},          {1, u"اسم الطالب", 500}, {4, u"السجل", 950},  {2, u"الصف", 1400},
        {7, u"الصف", 1850},        {3, u"الفصل", 2300},     {5, u"القسم", 2750}, {6, nullptr, 3200}};
    for (const auto& b : boxes) {
        auto* edit = new QLineEdit(AddNewFrame);
        edit->setObjectName(QStringLiteral("Dat_%1").arg(b.box));
        edit->setFont(ui::vbFont(QStringLiteral("Arial"), 12.75));
        edit->setAlignment(Qt::AlignCenter);
        ui::place(edit, 300, b.top, 4300, 400);
        if (b.text) caption(AddNewFrame, QString::fromUtf16(b.text), 4700, b.top);
        Dat.insert(b.box, edit);
    }
    // Hidden, yet still written as field 0. When a row is edited it carries the text of ShowIt[0]
    // through to the save.
    Dat[0]->hide();
    // The numbers are the keys for Image_Click and showEntryFrame; there is no number 2. Number 1
    // is there in both modes, 3 and 4 serve adding, and 5 serves editing.
    const struct { int number; const char16_t* text; int left; } images[] = {
        {1, u"إغلاق", 300}, {3, u"حفظ", 1750}, {4, u"حفظ وجديد", 3200}, {5, u"حفظ التعديل", 4650}};
    for (const auto& im : images) {
        auto* label = new ui::HoverLabel(AddNewFrame);
        label->setObjectName(QStringLiteral("Image%1").arg(im.number));
        label->setText(QString::fromUtf16(im.text));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Panel);
        ui::place(label, im.left, 3750, 1350, 450);
        // A plain copy for the lambda to keep, since im refers to an element of a local array that
        // is gone when the click comes.
        const int n = im.number;
        connect(label, &ui::HoverLabel::clicked, this,
                ui::guard(lcStudents(), "Imp_SSL::Image_Click", [this, n] { Image_Click(n); }));
        Images.insert(im.number, label);
    }
    AddNewFrame->hide();

    // Delete confirmation, stored hidden.
    PicSure = new QFrame(this);
    PicSure->setObjectName(QStringLiteral("PicSure"));
    ui::place(PicSure, 8190, 9000, 4230, 2250);
    Picture3 = new QLabel(PicSure);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setGeometry(0, 0, ui::tw(4230), ui::tw(2250));
    captions.clear();
    const QPixmap confirmation = pictures::deleteConfirmation(Picture3->size(), &captions);
    ui::setCaptionedPixmap(Picture3, confirmation, captions);
    {
        // Hot spots over the two drawn buttons: yes on the right, no on the left.
        const int w = Picture3->width(), h = Picture3->height();
        // Sizes are in pixels here. For a picture of 282 by 150, each spot is 94 wide and 37 high
        // with its top at 150 - 37 - 14 = 99; "yes" starts at 282 - 94 - 20 = 168 and "no" at 20.
        const int bw = w / 3, bh = h / 4, top = h - bh - 14;
        const QRect spots[2] = {QRect(w - bw - 20, top, bw, bh), QRect(20, top, bw, bh)};
        for (int i = 0; i < 2; ++i) {
            auto* spot = new ui::HoverLabel(Picture3);
            spot->setObjectName(QStringLiteral("Sure_%1").arg(i));
            spot->setGeometry(spots[i]);
            spot->setAttribute(Qt::WA_TranslucentBackground);
            connect(spot, &ui::HoverLabel::clicked, this,
                    ui::guard(lcStudents(), "Imp_SSL::Sure_Click", [this, i] { Sure_Click(i); }));
            Sure.insert(i, spot);
        }
    }
    PicSure->hide();

    // Filter choices, right of the visible area.
    Combo3 = new QComboBox(this);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    ui::place(Combo3, 8190, 300, 2000, 375);
    Combo4 = new QComboBox(this);
    Combo4->setObjectName(QStringLiteral("Combo4"));
    ui::place(Combo4, 8190, 780, 2000, 375);

    // Counts up through the calls below, so the order of these lines decides each button's place
    // in the grid. Inserting a line moves the buttons after it.
    int index = 0;
    Show_Rec = hiddenButton(this, "Show_Rec", QStringLiteral("Show_Rec"), index++);
    ShowData = hiddenButton(this, "ShowData", QStringLiteral("ShowData"), index++);
    Rec_Next = hiddenButton(this, "Rec_Next", QString(), index++);
    Rec_Pre = hiddenButton(this, "Rec_Pre", QString(), index++);
    Rec_AddIt = hiddenButton(this, "Rec_AddIt", QStringLiteral("Rec_Add It"), index++);
    Rec_EditIt = hiddenButton(this, "Rec_EditIt", QStringLiteral("Rec_Edit It"), index++);
    Del_Rec = hiddenButton(this, "Del_Rec", QStringLiteral("Del_Rec"), index++);
    DeleteAll = hiddenButton(this, "DeleteAll", QStringLiteral("DeleteAll"), index++);
    Command3 = hiddenButton(this, "Command3", QStringLiteral("Delete T1"), index++);
    Command2 = hiddenButton(this, "Command2", QStringLiteral("ReorderIt"), index++);
    Command1 = hiddenButton(this, "Command1", QStringLiteral("Command1"), index++);
    Rec_Search = hiddenButton(this, "Rec_Search", QStringLiteral("Rec_Search"), index++);
    Rec_Add = hiddenButton(this, "Rec_Add", QStringLiteral("Rec_Add"), index++);
    Rec_Edit = hiddenButton(this, "Rec_Edit", QStringLiteral("Rec_Edit"), index++);
    connect(Show_Rec, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::Show_Rec_Click", this, &Imp_SSL::Show_Rec_Click));
    connect(ShowData, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::ShowData_Click", this, &Imp_SSL::ShowData_Click));
    connect(Rec_Next, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::Rec_Next_Click", this, &Imp_SSL::Rec_Next_Click));
    connect(Rec_Pre, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::Rec_Pre_Click", this, &Imp_SSL::Rec_Pre_Click));
    connect(Rec_AddIt, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::Rec_AddIt_Click", this, &Imp_SSL::Rec_AddIt_Click));
    connect(Rec_EditIt, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::Rec_EditIt_Click", this, &Imp_SSL::Rec_EditIt_Click));
    connect(Del_Rec, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::Del_Rec_Click", this, &Imp_SSL::Del_Rec_Click));
    connect(DeleteAll, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::DeleteAll_Click", this, &Imp_SSL::DeleteAll_Click));
    connect(Command3, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::Command3_Click", this, &Imp_SSL::Command3_Click));
    connect(Command2, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::Command2_Click", this, &Imp_SSL::Command2_Click));
    connect(Command1, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::Command1_Click", this, &Imp_SSL::Command1_Click));
    connect(Rec_Search, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::Rec_Search_Click", this, &Imp_SSL::Rec_Search_Click));
    connect(Rec_Add, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::Rec_Add_Click", this, &Imp_SSL::Rec_Add_Click));
    connect(Rec_Edit, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::Rec_Edit_Click", this, &Imp_SSL::Rec_Edit_Click));

    // None of the browser's controls takes the keyboard focus: the start
    // button has it, and Enter never reaches a hidden command.
    for (QWidget* w : {static_cast<QWidget*>(ShowFrame), static_cast<QWidget*>(AddNewFrame),
                       static_cast<QWidget*>(PicSure), static_cast<QWidget*>(Combo3), static_cast<QWidget*>(Combo4)}) {
        w->setFocusPolicy(Qt::NoFocus);
        // findChildren also searches nested children, so the hot spots inside the picture labels
        // are reached. It sees only what exists already, so controls added to these frames must be
        // created above this loop. The grid buttons got the same policy in hiddenButton.
        for (QWidget* child : w->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
    }
}

void Imp_SSL::browserLoadStep() {
    // Moves the confirmation, still hidden, from its building place to where DataRun_Click(8) will
    // show it.
    ui::place(PicSure, 1140, 945, 4230, 2250);
    ui::place(Picture1, 480, 2850, ToolbarWidth, ToolbarShort);
    for (QLabel* label : ShowIt) label->clear();
    // buildBrowser gives the entry frame a size but no position; here it is laid exactly over the
    // display frame.
    AddNewFrame->move(ShowFrame->pos());
    Combo3->clear();
    // These texts are also the filter values: Command4_Click compares them as they stand with d2,
    // and those of Combo4 with d3. A changed wording here finds only rows stored with that same
    // wording.
    Combo3->addItems({QStringLiteral("الصف الأول"), QStringLiteral("الصف الثاني"), QStringLiteral("الصف الثالث")});
    Combo4->clear();
    Combo4->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    Combo3->setCurrentIndex(0);
    Combo4->setCurrentIndex(0);
}

// ---------------------------------------------------------------- showing

void Imp_SSL::ShowData_Click() {
    // Each label takes its field; a field without a value, or no current
    // row, leaves the label as it was.
    db::Recordset& rows = ImportRows_;
    // There is a current row only when neither end mark is set; reading a field is tried only
    // then.
    if (rows.bof() || rows.eof()) return;
    for (int i = 0; i <= 4 && i < rows.fieldCount(); ++i) {
        const QVariant v = rows.value(i);
        if (!v.isNull()) ShowIt[i]->setText(v.toString());
    }
}

void Imp_SSL::Show_Rec_Click() {
    if (ImportRows_.eof()) {
        // CommandText is used here only to tell which query gave nothing, so whoever opens
        // ImportRows_ has to set it to match.
        browserMessage(NoRecordsText + ImportCommand_.CommandText);
        return;
    }
    ImportRows_.MoveFirst();
    ShowData_Click();
}

// Moves one row and fills the labels from it. Unlike ShowData_Click it clears all labels first, so
// nothing of the previous row stays when the move fails or a field has no value.
void Imp_SSL::step(bool forward) {
    db::Recordset& rows = ImportRows_;
    for (QLabel* label : ShowIt) label->clear();
    bool failed = false;
    if (forward ? rows.eof() : rows.bof()) {
        failed = true; // no row to move to
    } else {
        if (forward) rows.MoveNext();
        else rows.MovePrevious();
        // The move itself can run past the end, so the position is tested again. A row set with
        // fewer than five fields counts as a failed step too, as the loop below reads fields 0..4
        // unchecked.
        if (rows.bof() || rows.eof() || rows.fieldCount() < 5) {
            failed = true;
        } else {
            // A field without a value ends the filling; the labels after it stay empty.
            for (int i = 0; i <= 4; ++i) {
                const QVariant v = rows.value(i);
                if (v.isNull()) break;
                ShowIt[i]->setText(v.toString());
            }
        }
    }
    if (!failed) return;
    // Past either end: "انتهى" once and a step back onto the end row; the
    // next failing step only takes the flag back.
    if (EndShown_) {
        // This also stops the recursion. If the step back started below fails as well, that inner
        // call finds the flag set, clears it and returns, so there is never more than one nested
        // step or a second message.
        EndShown_ = false;
        return;
    }
    browserMessage(EndText);
    // Must be set before the step back, which relies on it to end. Example on the last row: Next
    // runs past the end, tells the text and steps back onto that row; the following Next runs past
    // the end again, only clears the flag and leaves the labels empty.
    EndShown_ = true;
    step(!forward);
}

void Imp_SSL::Rec_Next_Click() { step(true); }
void Imp_SSL::Rec_Pre_Click() { step(false); }

// ---------------------------------------------------------------- editing

void Imp_SSL::Rec_AddIt_Click() {
    try {
        ImportRows_.AddNew();
        // Box i goes to field i, up to field 7 or the last field of the row set, whichever comes
        // first.
        for (int i = 0; i <= 7 && i < ImportRows_.fieldCount(); ++i) ImportRows_.setValue(i, Dat[i]->text());
        ImportRows_.Update();
    } catch (const db::DbError& e) {
        // Drops the half-filled new row, so the next action does not start with it still pending.
        ImportRows_.CancelUpdate();
        browserFailure("adding a row", e);
    }
}

void Imp_SSL::Rec_EditIt_Click() {
    // A change that cannot be written is dropped and told; the browser goes
    // on as after a saved change.
    try {
        for (int i = 0; i <= 7 && i < ImportRows_.fieldCount(); ++i) ImportRows_.setValue(i, Dat[i]->text());
        ImportRows_.Update();
    } catch (const db::DbError& e) {
        ImportRows_.CancelUpdate();
        browserFailure("saving a changed row", e);
    }
    AddNewFrame->hide();
    // Steps away from the row and back again, showing each time, so the browser ends on the edited
    // row. On the last row the first step reaches the end, ShowData_Click does nothing there, and
    // the step back returns to the row.
    if (!ImportRows_.eof()) ImportRows_.MoveNext();
    ShowData_Click();
    if (!ImportRows_.bof()) ImportRows_.MovePrevious();
    ShowData_Click();
}

void Imp_SSL::Del_Rec_Click() {
    // Without a current row there is nothing to delete, and a confirmed delete ends silently.
    if (ImportRows_.bof() || ImportRows_.eof()) return;
    try {
        ImportRows_.Delete();
        ImportRows_.MovePrevious();
    } catch (const db::DbError& e) {
        browserFailure("deleting a row", e);
    }
}

// ---------------------------------------------------------------- filter and tables

void Imp_SSL::Command4_Click() {
    const QString grade = Combo3->currentText();
    const QString klass = Combo4->currentText();
    // The row set is let go before the connection it was read from is closed.
    ImportRows_ = db::Recordset();
    try {
        ImportConnection_.Close();
        ImportConnection_.Open(data::connectionText());
        // This text only describes the query, for the message in Show_Rec_Click. The query that
        // runs is the one below, with grade and class passed as parameters.
        ImportCommand_.CommandText =
            QStringLiteral("SELECT * FROM orig WHERE d2='") + grade + QStringLiteral("' And d3='") + klass + QStringLiteral("';");
        ImportCommand_.ActiveConnection = &ImportConnection_;
        ImportRows_ = ImportConnection_.openTable(QStringLiteral("SELECT * FROM orig WHERE d2=? And d3=?"), {grade, klass});
    } catch (const db::DbError& e) {
        browserFailure("filtering orig by class", e);
        // Returning here keeps Show_Rec_Click from reporting a failed query as one without
        // records.
        return;
    }
    Show_Rec_Click();
}

void Imp_SSL::DeleteAll_Click() {
    // Released before its connection closes, and not opened again here: the browser stays without
    // rows until a later action such as Command4_Click opens a new set.
    ImportRows_ = db::Recordset();
    try {
        ImportConnection_.Close();
        ImportConnection_.Open(data::connectionText());
        // Both tables are emptied under one commit. The transaction is a local of the try block,
        // so it has ended before the handler below runs.
        db::Transaction tx(ImportConnection_);
        ImportConnection_.Execute(QStringLiteral("delete * FROM Orig"));
        ImportConnection_.Execute(QStringLiteral("delete * FROM T1"));
        tx.commit();
    } catch (const db::DbError& e) {
        browserFailure("emptying orig and T1", e);
    }
}

void Imp_SSL::Command3_Click() {
    Status->setText(OrigRebuild::ClearingStatus);
    try {
        // Reuses the open connection and leaves ImportRows_ in place, unlike DeleteAll_Click,
        // which reopens the connection and drops the rows.
        if (!ImportConnection_.isOpen()) ImportConnection_.Open(data::connectionText());
        ImportConnection_.Execute(QStringLiteral("delete * FROM t1"));
    } catch (const db::DbError& e) {
        browserFailure("emptying T1", e);
    }
}

void Imp_SSL::Command2_Click() {
    // "Delete T1" and the rebuild run as one transaction: a failure leaves
    // both tables as they were.
    try {
        // The rebuild has a connection of its own, so the one under ImportRows_ need not be closed
        // for it. Closing first gives each run a fresh connection.
        browserConnection_.Close();
        browserConnection_.Open(data::connectionText());
        ImportCommand_.CommandText = QStringLiteral("SELECT * FROM Orig");
        ImportCommand_.ActiveConnection = &browserConnection_;
        OrigRebuild::run(browserConnection_, [this](const QString& text) { Status->setText(text); });
    } catch (const db::DbError& e) {
        browserFailure("rebuilding T1 from orig", e);
    }
}

void Imp_SSL::Command1_Click() {
    const QString query = QStringLiteral("SELECT * FROM tabTestTable;");
    // A local connection to database.mdb, so the test touches neither the window's connections nor
    // its row set. The row set is declared inside the try block and is therefore gone before the
    // connection is closed at the end.
    db::Connection test;
    try {
        test.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + data::DataRoot::file(QStringLiteral("database.mdb")) +
                  QStringLiteral(";Mode=Read|Write"));
        db::Recordset rs = test.openTable(query);
        if (rs.recordCount() == 0) {
            browserMessage(NoRecordsText + query);
        } else {
            for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
                QString text = QStringLiteral("Record ") + QString::number(rs.position() + 1);
                // Shows at most the first two fields, as name=value pairs, in one message for each
                // record.
                for (int i = 0; i < 2 && i < rs.fieldCount(); ++i)
                    text += QLatin1Char(' ') + rs.fieldName(i) + QLatin1Char('=') + rs.text(i);
                browserMessage(text);
            }
        }
        rs.AddNew();
        if (rs.fieldCount() > 0) rs.setValue(0, QStringLiteral("New"));
        if (rs.fieldCount() > 1) rs.setValue(1, QStringLiteral("Record"));
        rs.Update();
        rs.MoveFirst();
        rs.Delete();
    } catch (const db::DbError& e) {
        browserFailure("self-test on database.mdb", e);
    }
    test.Close();
}

// ---------------------------------------------------------------- toolbar and frames

void Imp_SSL::DataRun_Click(int index) {
    // Spots 0..4 form the upper row and 5..9 the lower. Spot 0 makes the toolbar tall, which
    // uncovers the lower row; spot 5 in that row makes it short again.
    switch (index) {
    case 0: Picture1->resize(ui::tw(ToolbarWidth), ui::tw(ToolbarTall)); break;
    case 1:
        if (ImportRows_.recordCount() > 0) ImportRows_.MoveFirst();
        ShowData_Click();
        break;
    case 2: Rec_Pre_Click(); break;
    case 3: Rec_Next_Click(); break;
    case 4:
        if (ImportRows_.recordCount() > 0) ImportRows_.MoveLast();
        ShowData_Click();
        break;
    case 5: Picture1->resize(ui::tw(ToolbarWidth), ui::tw(ToolbarShort)); break;
    case 6: showEntryFrame(true); break;
    case 7:
        // The boxes are filled from the labels, not from the row set, so editing starts with the
        // text on display. This comes before the frame is shown, and the edit mode leaves the
        // boxes as they are.
        for (int i = 0; i <= 4; ++i) Dat[i]->setText(ShowIt[i]->text());
        showEntryFrame(false);
        break;
    case 8:
        // Only asks; the row is deleted by Sure_Click(0).
        PicSure->show();
        PicSure->raise();
        break;
    case 9: RunExcel_Click(); break;
    default: break;
    }
}

void Imp_SSL::DataRun_MouseMove(int index) {
    // value() gives null for an unknown index, where the [] operator would add an empty entry to
    // the map.
    const ui::HoverLabel* spot = DataRun.value(index);
    if (!spot) return;
    const QRect g = spot->geometry();
    Shape1->move(g.left() + g.width() - ui::tw(280), g.top() + ui::tw(50));
}

void Imp_SSL::clearEntryBoxes() {
    for (QLineEdit* box : Dat) box->clear();
}

void Imp_SSL::showEntryFrame(bool addMode) {
    AddNewFrame->show();
    AddNewFrame->raise();
    // Only adding starts with empty boxes; in edit mode the caller has just filled them, and
    // clearing would lose that.
    if (addMode) clearEntryBoxes();
    Images[3]->setVisible(addMode);
    Images[4]->setVisible(addMode);
    Images[5]->setVisible(!addMode);
}

void Imp_SSL::Image_Click(int number) {
    switch (number) {
    case 1: AddNewFrame->hide(); break;
    case 3:
        Rec_AddIt_Click();
        AddNewFrame->hide();
        break;
    case 4:
        Rec_AddIt_Click();
        // Hidden and shown again with empty boxes, ready for the next row. Rec_AddIt_Click handles
        // database errors itself, so this also happens after a failed add.
        AddNewFrame->hide();
        showEntryFrame(true);
        break;
    // No hide here, because Rec_EditIt_Click closes the frame itself.
    case 5: Rec_EditIt_Click(); break;
    default: break;
    }
}

void Imp_SSL::Sure_Click(int index) {
    if (index == 0) Del_Rec_Click();
    // Either answer closes the confirmation; only index 0 deletes first.
    PicSure->hide();
}

} // namespace velmora::students
