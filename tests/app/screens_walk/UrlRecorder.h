#pragma once
// Stands in for the browser and help viewer: the pages the screens open are
// noted here instead of starting a program of the machine.

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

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
};

}  // namespace screenwalk
