#pragma once

#include <functional>

namespace lumeso::ui {

// Whether the exam form holds work that closing the window or loading another patient would
// lose: anything typed, picked or captured since the last 新建 or 记录备案. What 新建 itself
// changes while it empties the form is no work.
class UnarchivedWork {
public:
    void changed() {
        if (!m_starting)
            m_pending = true;
    }
    void archived() { m_pending = false; }
    // Runs 新建's emptying of the form; the form holds no work afterwards.
    void startNew(const std::function<void()>& emptyForm) {
        m_starting = true;
        emptyForm();
        m_starting = false;
        m_pending = false;
    }
    bool pending() const { return m_pending; }

private:
    bool m_pending = false;
    bool m_starting = false;
};

}  // namespace lumeso::ui
