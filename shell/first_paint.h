// Work that waits until a window is on the screen: the first paint of the
// window, its children and the flush to the screen are done first.
//
// With PENNAROW_REPORT_SHOWN set, ReportWhenShown writes "shown <nanoseconds>"
// (the monotonic clock) to standard output at that moment and ends the process
// at once. The start-up benchmark starts the program and a bare Qt window the
// same way and reads the line of each.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <utility>

class AfterFirstPaint : public QObject {
public:
    // Runs Work once, after Window was first painted.
    static void Run(QWidget& Window, std::function<void()> Work) {
        Window.installEventFilter(new AfterFirstPaint(&Window, std::move(Work)));
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::Paint)
            return false;
        // The window paints itself, then its children, then goes to the
        // screen: the work is queued behind all of that.
        Watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            const std::function<void()> work = std::move(m_work);
            deleteLater();
            work();
        });
        return false;
    }

private:
    AfterFirstPaint(QObject* Parent, std::function<void()> Work)
        : QObject(Parent), m_work(std::move(Work)) {}

    std::function<void()> m_work;
};

inline void ReportWhenShown(QWidget& Window) {
    if (std::getenv("PENNAROW_REPORT_SHOWN") == nullptr)
        return;
    AfterFirstPaint::Run(Window, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("shown %lld\n",
                    static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        std::_Exit(0);
    });
}
