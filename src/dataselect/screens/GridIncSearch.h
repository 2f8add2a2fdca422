#pragma once
// The incremental search of a list grid by code: letters, digits and
// punctuation typed on the grid gather in a small edit above it, and when
// the typing pauses the cursor goes to the next row (wrapping round to the
// current one) whose code begins with them.

#include <Qt>

#include <string>

class QLineEdit;
class QObject;
class QTimer;
class QWidget;
class TPerfectGrid;

class TGridIncSearch final {
public:
    // The edit (hidden until used) and the pause timer, made in parent and
    // owner.
    TGridIncSearch(TPerfectGrid& grid, QWidget& parent, QObject& owner, int codeColumn);

    // A key on the grid: a character of the code is taken (key 0) and the
    // pause timer restarted; any other key is left alone.
    void KeyDown(int& key, Qt::KeyboardModifiers shift);
    // The pause timer fired: the search runs (while the grid has the focus)
    // and the text is cleared.
    void Search();

    QLineEdit* Edit() const { return edit_; }
    QTimer* Timer() const { return timer_; }

private:
    TPerfectGrid& grid_;
    int codeColumn_;
    QLineEdit* edit_;
    QTimer* timer_;
    std::string text_;
};
