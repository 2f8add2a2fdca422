#pragma once
// What the data-selection screens' demonstrations share: saving a window as
// it stands to a PNG, and running a demonstration over the test's private
// Firebird with its errors reported.

#include "platform/db/FirebirdServerFixture.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <exception>
#include <functional>
#include <iostream>
#include <string>

namespace dstest {

// Draws the widget as it stands into the file and names the file.
inline bool SavePicture(QWidget& widget, const std::string& file)
{
    QApplication::processEvents();
    if (!widget.grab().save(QString::fromStdString(file))) {
        std::cerr << "cannot write " << file << "\n";
        return false;
    }
    std::cout << file << "\n";
    return true;
}

// Saves the next message box into the file and presses its first button;
// saved tells whether the picture was written.
inline void SaveNextBox(const std::string& file, bool& saved)
{
    WhenModalShows([file, &saved](QWidget* window) {
        saved = SavePicture(*window, file);
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->isVisible()) {
                button->click();
                return;
            }
    });
}

// Runs draw (its result: 0 when every picture was saved) and stops the
// test Firebird; an error is told and gives 1.
inline int RunDemo(const std::function<int(dbtest::TestFirebird&)>& draw)
{
    try {
        dbtest::TestFirebird& firebird = dbtest::TestFirebird::Get();
        const int status = draw(firebird);
        firebird.TearDown();
        return status;
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}

}  // namespace dstest
