/*
 * Runs decoding jobs on a thread pool and gives their results back as signals on the loader's own
 * thread. request() files work in m_pending, dispatch() moves it to the pool while a worker is
 * free, and each job ends in a queued call to finished() or finishedJob(), which dispatches again.
 * The map, the running count and the generation are touched on the loader's thread alone, so they
 * need no lock; workers get copies.
 */
#include "workspace/library/thumbnail_loader.h"

#include "platform/core/error.h"
#include "platform/imaging/codec.h"

#include <QCoreApplication>
#include <QTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>

namespace zv::library {

QImage decodeThumbnail(const QString &path, QSize box)
{
    const QSize full = imaging::imageFileSize(path);
    imaging::DecodeOptions options;
    // A picture that already fits leaves scaledSize unset and is decoded at its own size.
    if (full.width() > box.width() || full.height() > box.height()) {
        const QSize fit = full.scaled(box, Qt::KeepAspectRatio);
        // Integer scaling can give zero for very long pictures: 10000 x 20 in a 100 x 100 box
        // comes out as 100 x 0, and is raised to 100 x 1.
        options.scaledSize = QSize(std::max(1, fit.width()), std::max(1, fit.height()));
    }
    return imaging::loadImageFile(path, options);
}

ThumbnailLoader::ThumbnailLoader(QSize box, QObject *parent) : QObject(parent), m_box(box)
{
    // One core stays free for the event loop, so the window keeps answering while they fill.
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

ThumbnailLoader::~ThumbnailLoader()
{
    m_pending.clear();
    m_pool.clear();
    m_pool.waitForDone();
}

void ThumbnailLoader::reset()
{
    // Jobs already running can't be recalled; they carry the old number and so fail the comparison
    // when they come back.
    ++m_generation;
    m_pending.clear();
    m_pool.clear();
}

void ThumbnailLoader::request(int index, const QString &path)
{
    // A second request for the same index replaces the first while that one is still waiting.
    m_pending[index] = Pending{path, {}};
    dispatch();
}

void ThumbnailLoader::request(int index, Job job)
{
    m_pending[index] = Pending{QString(), std::move(job)};
    dispatch();
}

void ThumbnailLoader::setVisibleRange(int first, int last)
{
    m_first = first;
    m_last = last;
}

void ThumbnailLoader::dispatch()
{
    // Keep each worker busy with one job, no more: later requests can still jump the queue.
    while (!m_pending.empty() && m_running < m_pool.maxThreadCount()) {
        // Takes the lowest waiting index in the visible range, else the lowest of all. With 2, 40
        // and 41 waiting and 40 to 60 on screen, the order is 40, 41, 2.
        auto it = m_pending.lower_bound(m_first);
        if (it == m_pending.end() || it->first > m_last)
            it = m_pending.begin();
        const int index = it->first;
        const QString path = it->second.path;
        Job job = std::move(it->second.job);
        m_pending.erase(it);
        ++m_running;
        const quint64 generation = m_generation;
        const QSize box = m_box;
        if (job) {
            m_pool.start([this, generation, index, job = std::move(job)] {
                Thumbnail t;
                try {
                    t = job();
                } catch (const std::exception &) {
                    t.error = true;
                }
                QMetaObject::invokeMethod(
                    this, [this, generation, index, t] { finishedJob(generation, index, t); }, Qt::QueuedConnection);
            });
            continue;
        }
        m_pool.start([this, generation, index, path, box] {
            QImage image;
            QString error;
            try {
                image = decodeThumbnail(path, box);
            } catch (const Exception &e) {
                error = e.message();
            } catch (const std::exception &e) {
                error = QString::fromLocal8Bit(e.what());
            }
            // The destructor waits for every job, so this object is alive here.
            QMetaObject::invokeMethod(
                this, [this, generation, index, image, error] { finished(generation, index, image, error); },
                Qt::QueuedConnection);
        });
    }
}

void ThumbnailLoader::finished(quint64 generation, int index, const QImage &image, const QString &error)
{
    --m_running;
    // An outdated result is dropped, but its worker slot was given back above, or the queue would
    // stall after resets.
    if (generation == m_generation)
        emit thumbnailReady(index, image, error);
    dispatch();
    if (idle())
        emit allDone();
}

void ThumbnailLoader::finishedJob(quint64 generation, int index, const Thumbnail &thumbnail)
{
    --m_running;
    if (generation == m_generation)
        emit cellReady(index, thumbnail);
    dispatch();
    if (idle())
        emit allDone();
}

bool ThumbnailLoader::waitIdle(int timeoutMs)
{
    // allDone may have been emitted already, and the loop would then sit out the whole timeout.
    if (idle())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &ThumbnailLoader::allDone, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    return idle();
}

} // namespace zv::library
