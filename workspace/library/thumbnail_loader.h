#pragma once

// Thumbnails made off the event loop: each picture is decoded straight to the thumbnail size
// through the checked loader, on a pool of worker threads, and handed back on the thread that
// owns the loader. Requests are served nearest-first: the caller says which indexes are on
// screen and those go before the rest.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include "workspace/library/library_thumbnails.h"

#include <functional>

#include <deque>
#include <map>

namespace zv::library {

// The picture scaled to fit in the box keeping its aspect (never enlarged), decoded at that
// size. Throws zv::imaging::ImageError when the file is missing, damaged or no picture.
QImage decodeThumbnail(const QString &path, QSize box);

class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailLoader(QSize box, QObject *parent = nullptr);
    ~ThumbnailLoader() override;

    QSize box() const { return m_box; }
    // Forgets every pending request; results of earlier requests are dropped when they arrive.
    void reset();
    // Asks for the thumbnail of one item (index of the caller's list).
    void request(int index, const QString &path);
    // Asks for a library cell's thumbnail made by job on a worker; answered by cellReady.
    using Job = std::function<Thumbnail()>;
    void request(int index, Job job);
    // The indexes on screen, served first.
    void setVisibleRange(int first, int last);
    bool idle() const { return m_pending.empty() && m_running == 0; }
    int pendingCount() const { return int(m_pending.size()); }
    // Waits until every request has been answered (tests and the benchmark); bounded.
    bool waitIdle(int timeoutMs);

signals:
    // image is null when the picture could not be read; error says why.
    void thumbnailReady(int index, const QImage &image, const QString &error);
    void cellReady(int index, const zv::library::Thumbnail &thumbnail);
    void allDone();

private:
    void dispatch();
    void finished(quint64 generation, int index, const QImage &image, const QString &error);
    void finishedJob(quint64 generation, int index, const Thumbnail &thumbnail);

    struct Pending {
        QString path;
        Job job;
    };

    QSize m_box;
    QThreadPool m_pool;
    std::map<int, Pending> m_pending; // by index
    int m_first = 0, m_last = -1;
    int m_running = 0;
    quint64 m_generation = 0;
};

} // namespace zv::library
