#pragma once
// Why the intermediate file could not be made, in the operator's words: the
// folder and what the system said about it for a file that could not be
// written, a plain sentence for a document that could not be built. The
// technical text of the error stays out of it: the operator can change a
// folder, not read an errno.

#include <exception>
#include <string>

// The reason lines that follow "中間ファイルの作成に失敗しました。" (each
// line ended by "\r").
std::string RendoFileFailureReason(const std::exception& error);
