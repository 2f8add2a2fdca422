#pragma once
// The windows that set the open data beside a folder of the relay server,
// all in the comparison window TfmHikakuMess2 with only the lines of the
// items that differ: the question before a send overwrites the folder, the
// refusal of a receive, and the question before a master receive under
// another company name.

#include "comm/cashbookexchange/RelayFolderComparison.h"

#include <memory>

class QWidget;
class TfmHikakuMess2;

// Before a send over the folder: 2 when nothing differs, 1 when the
// operator agrees to overwrite, -1 when not.
int AskOverwriteRelayData(QWidget* owner, const comm::TRelayFolderDifferences& differences);
// The receive is refused for the differing name and period; switchData
// adds the line asking to switch to other data.
void ShowReceiveRefusal(QWidget* owner, const comm::TRelayFolderDifferences& differences, bool switchData);
// The master data carries another company name: true to receive it.
bool AskReceiveUnderOtherName(QWidget* owner, const comm::TRelayFolderDifferences& differences);

// The same windows made ready but not shown, with only the lines and the
// places of the items that differ.
std::unique_ptr<TfmHikakuMess2> NewOverwriteWindow(QWidget* owner, const comm::TRelayFolderDifferences& differences);
std::unique_ptr<TfmHikakuMess2> NewReceiveRefusalWindow(QWidget* owner,
                                                        const comm::TRelayFolderDifferences& differences,
                                                        bool switchData);
std::unique_ptr<TfmHikakuMess2> NewOtherNameWindow(QWidget* owner, const comm::TRelayFolderDifferences& differences);
