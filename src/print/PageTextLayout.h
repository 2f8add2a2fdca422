#pragma once
// The text layout of a page: the records that put text on it - TEXT,
// NTEXT, UTEXT, VTEXT, "@" (a value into a field of the form), MEMO (text
// wrapped into a box), MARUMOJI (a character in a circle) and SLINE (the
// digit-group lines of an amount column, spaced by the font's digits).
//
// The page interpreter hands each such record over with its drawing state;
// the layout measures with the device's font metrics and paints through the
// state's painter. Errors are the interpreter's to log.

#include "print/FolDef.h"
#include "print/FolFormat.h"
#include "print/FormFields.h"

#include <QFont>

#include <string>

namespace fol {

struct PageState;

class PageTextLayout final {
public:
    // The settings give the colours; the fields are the form's, which "@"
    // records fill (and whose counts and totals they advance).
    PageTextLayout(const TFOLDEF& settings, FormFieldTables& fields) : settings_(settings), fields_(fields) {}
    PageTextLayout(const PageTextLayout&) = delete;
    PageTextLayout& operator=(const PageTextLayout&) = delete;

    // The printer paper's height in mm (caps the "@" line pitch).
    void SetPaperHeightMM(double height) { paperHeightMM_ = height; }

    // TEXT, NTEXT, UTEXT, VTEXT and "@" (the keyword in s).
    void DrawText(const FolRecord& r, PageState& s);
    void DrawMemo(const FolRecord& r, PageState& s);
    void DrawMaruMoji(const FolRecord& r, PageState& s);
    void DrawSLine(const FolRecord& r, PageState& s);

private:
    const TFOLDEF& settings_;
    FormFieldTables& fields_;
    double paperHeightMM_ = 297;
};

// The font the records name: face through the font rules (the installed-face
// test of the toolkit), pixel height, style.
QFont RecordFont(const std::string& faceUtf8, int pixelHeight, const TextStyle& style);

// The characters vertical writing turns a quarter: the long-vowel mark,
// waves, dashes, ellipses and brackets.
bool TurnsInVerticalText(const QString& character);

// Registers the stand-ins for the Windows faces the records name
// ("ＭＳ 明朝" → IPAMincho and so on). Idempotent.
void InstallFontSubstitutes();

}  // namespace fol
