/*
 * Any slash in the name counts as a folder. "out/a.xml" is used as given, while "a.xml" becomes
 * the documents folder plus "/a.xml".
 */
#include "app/export/RendoFile.h"

#include "app/export/XmlSaveDoc.h"
#include "foundation/program/SystemFolders.h"

std::string RendoFilePath(const std::string& fileName)
{
    if (fileName.find('/') != std::string::npos)
        return fileName;
    return GetMyDocumentsDir() + "/" + fileName;
}

void WriteRendoFile(TComDataExport& exporter, const std::string& fileName, const TCompanyBooks& books)
{
    TXmlSaveDoc doc("1.0", "", "Shift_JIS");
    exporter.SetSystemNode(doc);
    exporter.SetBasicNode(doc);
    exporter.SetDataNode(doc, books);
    try {
        doc.SaveToFile(RendoFilePath(fileName));
    } catch (const EXmlFileWriteError&) {
        // Only a write failure resets the output file name; a failure while building the parts
        // propagates before this try.
        exporter.ForgetOutputFile();
        throw;
    }
}
