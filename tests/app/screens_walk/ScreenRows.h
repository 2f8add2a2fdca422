#pragma once
// The table of the walk: one row a top-level window of the program, with
// the fixture it needs (made once per row) and how to build it in the state
// a user first meets it.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace screenwalk {

struct BuiltScreen {
    // The window walked, and a screen under it that must stay open (a
    // message or question over a screen), or none.
    QPointer<QWidget> Window;
    QPointer<QWidget> Under;
    // Owns what was built; a window that freed itself on closing is not
    // freed again.
    std::shared_ptr<QWidget> Holder;
};

// A built window owned by a holder that tolerates its having freed itself.
inline BuiltScreen Own(QWidget* window, QWidget* under = nullptr)
{
    QWidget* top = under ? under : window;
    QPointer<QWidget> guard(top);
    return {window, under, std::shared_ptr<QWidget>(top, [guard](QWidget*) { delete guard.data(); })};
}

struct ScreenRow {
    ScreenRow(const char* name, std::function<std::shared_ptr<void>()> world, std::function<BuiltScreen()> build,
              std::function<void(QWidget*)> shown = {})
        : Name(name), World(std::move(world)), Build(std::move(build)), Shown(std::move(shown))
    {}

    const char* Name;
    // What the screen works in (databases, folders, settings), made once
    // for the row and kept while the row is walked; none when empty.
    std::function<std::shared_ptr<void>()> World;
    std::function<BuiltScreen()> Build;
    // What the user does first once it shows (the grid in focus, a row
    // chosen), or nothing.
    std::function<void(QWidget*)> Shown;
    // How the user answers a window that opens on the way, when not by
    // cancelling it (the logon a screen asks for first): true when the row
    // answers it. Asked again while the window shows, so it acts once the
    // window is active, and once.
    std::function<bool(QWidget*)> Answer;
    // What the walk leaves alone on this screen, each with its reason at
    // the row: buttons (by caption) that have nothing to act on in the
    // state the screen is met in, and "Esc" where its key is not walked.
    std::vector<QString> Skipped;
};

inline void PrintTo(const ScreenRow& row, std::ostream* out)
{
    *out << row.Name;
}

// The rows of the framework's dialogs (messages, input, logon and
// settings, printing and preview, the update box).
std::vector<ScreenRow> FrameworkRows();
// The rows of the data selection and communication screens.
std::vector<ScreenRow> ProcessRows();
// The rows of the conversion wizard's pages and of the windows it opens.
std::vector<ScreenRow> WizardRows();

inline std::vector<ScreenRow> ScreenRows()
{
    std::vector<ScreenRow> rows = FrameworkRows();
    for (auto more : {ProcessRows, WizardRows})
        for (ScreenRow& row : more())
            rows.push_back(std::move(row));
    return rows;
}

}  // namespace screenwalk
