/*
 * Gathers the characters typed on a list grid into a small read-only edit. Once the timer fires,
 * it moves the grid's cursor to the first visible row after the current one, wrapping round, whose
 * code column starts with them (case ignored). KeyDown takes the character, shows the edit and
 * restarts the timer. Search, run when the timer fires, does the search and then resets the text,
 * the edit and the timer's interval to 0. The two share text_ and the timer's interval, which
 * grows with each key.
 */
#include "dataselect/screens/GridIncSearch.h"

#include "controls/widgets/TPerfectGrid.h"

#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <vector>

TGridIncSearch::TGridIncSearch(TPerfectGrid& grid, QWidget& parent, QObject& owner, int codeColumn)
    : grid_(grid), codeColumn_(codeColumn), edit_(new QLineEdit(&parent)), timer_(new QTimer(&owner))
{
    edit_->setObjectName(QStringLiteral("txtIncSerch"));
    edit_->setMaxLength(8);
    edit_->setReadOnly(true);
    edit_->setFocusPolicy(Qt::NoFocus);
    edit_->setStyleSheet(QStringLiteral("background: palette(highlight); color: white; font-weight: bold;"));
    edit_->resize(90, 20);
    edit_->hide();
    timer_->setObjectName(QStringLiteral("IncSerchTimer"));
    // Interval 0 marks that no key has been typed since the last search; KeyDown raises it from
    // there.
    timer_->setInterval(0);
    timer_->setSingleShot(false);
}

void TGridIncSearch::KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // Letters, digits (also the number pad's) and the punctuation keys add
    // a character to the code searched for.
    QChar c;
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        c = QChar(key);
    else if (key > 0x20 && key < 0x7F && !(shift & Qt::ControlModifier))
        c = QChar(key);
    if (c.isNull() || (shift & (Qt::ControlModifier | Qt::AltModifier)))
        return;
    // Setting key to 0 tells the caller the key has been consumed.
    key = 0;
    text_ += static_cast<char>(c.toLatin1());
    // Past 8 characters the key is still swallowed and text_ still grows, but the edit and the
    // timer are left as they were.
    if (static_cast<int>(text_.size()) > edit_->maxLength())
        return;
    edit_->setText(QString::fromStdString(text_));
    edit_->move(grid_.x() + static_cast<int>(grid_.width() * 0.1) + 4, grid_.y() - 12);
    edit_->show();
    edit_->raise();
    // The interval steps 0, 500, 1000 and then stays at 1000 (min(1500, 1000)), so the pause after
    // the first key is shorter than after later ones.
    int interval = timer_->interval();
    if (interval < 2000)
        interval = std::min(interval + 500, 1000);
    timer_->setInterval(interval);
    timer_->start();
}

void TGridIncSearch::Search()
{
    if (grid_.hasFocus() && !text_.empty()) {
        const QString text = QString::fromStdString(text_);
        const int rows = grid_.Rows();
        // Clamping to -1 lets a grid with no cursor start at row 0; with 5 rows and the cursor on
        // 3 the order is 4, 0, 1, 2, 3, so the current row is tried last.
        const int current = std::clamp(grid_.CurRow(), -1, rows - 1);
        std::vector<int> order;
        for (int r = current + 1; r < rows; ++r)
            order.push_back(r);
        for (int r = 0; r <= current; ++r)
            order.push_back(r);
        for (int r : order) {
            if (grid_.isRowHidden(r))
                continue;
            if (grid_.CellText(r, codeColumn_).left(text.size()).compare(text, Qt::CaseInsensitive) == 0) {
                grid_.MoveCursor(r, 0);
                grid_.MakeRowVisible(r);
                break;
            }
        }
    }
    // Runs whether or not a search happened, so a pause while the grid lacks the focus still drops
    // the typed text.
    timer_->stop();
    timer_->setInterval(0);
    text_.clear();
    edit_->clear();
    edit_->hide();
}
