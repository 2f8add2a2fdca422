#pragma once
// The folders and files of data places as the data selection reaches
// them: on this computer in stand-alone mode, through the data
// server in the server modes. An object answers in the one connection mode
// it was made for, so a step that keeps it across a switch of the
// program's mode still works where it started.

#include <optional>
#include <string>

class IDataServerFiles {
public:
    virtual ~IDataServerFiles() = default;

    virtual bool FileExists(const std::string& path) = 0;
    virtual bool DirExists(const std::string& path) = 0;
    // Makes the folder and those above it.
    virtual bool MkDir(const std::string& path) = 0;
    // Removes the folder with all it holds.
    virtual bool RmDir(const std::string& path) = 0;
    virtual bool FileDelete(const std::string& path) = 0;
    virtual bool FileCopy(const std::string& source, const std::string& target) = 0;
    // Moves the file; on the server the source goes only once its copy is
    // there.
    virtual bool FileMove(const std::string& source, const std::string& target) = 0;
    // Asks the data server whether the file is there; nothing when the
    // server could not be asked, so that a failed call is not taken for the
    // verdict that the file is gone.
    virtual std::optional<bool> AskFileExists(const std::string& path) = 0;
};
