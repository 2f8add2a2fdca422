#pragma once
// What poppler's tools read from a PDF: page sizes (pdfinfo) and the words
// with their boxes (pdftotext -bbox), in points.

#include "support/BoundedWait.h"
#include "support/UniqueFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace pdfprobe {

// The standard output of a run of the tool (its errors dropped), bounded as
// every wait of a test is.
inline std::string Run(std::vector<std::string> args)
{
    const testsupport::UniqueFolder folder("pdfprobe");
    const std::filesystem::path output = folder / "out";
    proc::ChildOptions options;
    options.stdoutTarget = proc::OutputTarget::ToFile(output.string());
    options.stderrTarget = proc::OutputTarget::Discard();
    testsupport::RunBounded(std::move(args), options, testsupport::EndLimit);
    std::ifstream in(output, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Word {
    int Page = 0;  // from 1
    std::string Text;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

struct Page {
    double Width = 0, Height = 0;
};

inline int PageCount(const std::string& pdf)
{
    std::smatch m;
    const std::string info = Run({"pdfinfo", pdf});
    static const std::regex pages(R"(Pages:\s+(\d+))");
    return std::regex_search(info, m, pages) ? std::stoi(m[1]) : 0;
}

// Pages and words of the whole file.
inline std::vector<Word> Words(const std::string& pdf, std::vector<Page>* pages = nullptr)
{
    const std::string xml = Run({"pdftotext", "-bbox", pdf, "-"});
    static const std::regex item(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    int page = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), item); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[1].matched) {
            ++page;
            if (pages)
                pages->push_back({std::stod(m[1]), std::stod(m[2])});
        } else {
            words.push_back({page, m[7], std::stod(m[3]), std::stod(m[4]), std::stod(m[5]), std::stod(m[6])});
        }
    }
    return words;
}

inline double Mm(double points)
{
    return points * 25.4 / 72.0;
}

}  // namespace pdfprobe
