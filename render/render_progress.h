#pragma once

namespace zv::render {

// One step of a long render: the sheet renderer ticks once after the background and once per
// drawn object.
class RenderProgress {
public:
    virtual ~RenderProgress() = default;
    virtual void TickRenderProgress() = 0;
};

// A window that shows the progress of a render (the full view's progress bar, the order
// wizard's page grid).
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual bool isVisible() const = 0;
    virtual void step() = 0;
};

// The program's route of a tick: to the full view while it is visible, else to the order
// wizard while that is visible, else nowhere. Either target may be missing.
class RenderProgressRoute : public RenderProgress {
public:
    RenderProgressRoute(ProgressTarget *fullView, ProgressTarget *sendOrder)
        : m_fullView(fullView), m_sendOrder(sendOrder) {}
    void TickRenderProgress() override
    {
        if (m_fullView && m_fullView->isVisible())
            m_fullView->step();
        else if (m_sendOrder && m_sendOrder->isVisible())
            m_sendOrder->step();
    }

private:
    ProgressTarget *m_fullView;
    ProgressTarget *m_sendOrder;
};

} // namespace zv::render
