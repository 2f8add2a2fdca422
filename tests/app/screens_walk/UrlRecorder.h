#pragma once
// Stands in for the browser and help viewer: the pages the screens open are
// noted here instead of starting a program of the machine (the help pages
// go through the desktop's opener, which a stand-in on PATH takes).

#include "support/DesktopOpenerStandIn.h"
#include "support/ScopedEnv.h"

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <cstdlib>
#include <string>

namespace screenwalk {

class UrlRecorder final : public QObject {
    Q_OBJECT
public:
    UrlRecorder()
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~UrlRecorder() override
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    QStringList Opened;

public slots:
    void Open(const QUrl& url) { Opened << url.toString(); }

public:
    // Every page opened so far: those Qt was asked for and those the
    // desktop's opener was run with.
    QStringList Pages() const
    {
        QStringList pages = Opened;
        for (const std::string& page : opener_.Opened())
            pages << QString::fromStdString(page);
        return pages;
    }

private:
    DesktopOpenerStandIn opener_;
    ScopedEnv path_{"PATH", opener_.Bin() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "")};
};

}  // namespace screenwalk
