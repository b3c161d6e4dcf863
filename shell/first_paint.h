// Work that waits until a window is on the screen: the first paint of the
// window, its children and the flush to the screen are done first.
//
// With PENNAROW_REPORT_SHOWN set, ReportWhenShown writes "shown <nanoseconds>"
// (the monotonic clock) to standard output at that moment and ends the process
// at once. The start-up benchmark starts the program and a bare Qt window the
// same way and reads the line of each.
//
// With PENNAROW_REPORT_READY set, ReportWhenReady writes "ready <nanoseconds>"
// once the work after the first paint is done (the estimator and its library
// are loaded) and ends the process with status 0, or writes "not ready:" and
// the reason and ends it with status 1: the package test starts the installed
// program this way.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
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

inline long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

inline void ReportWhenShown(QWidget& Window) {
    if (std::getenv("PENNAROW_REPORT_SHOWN") == nullptr)
        return;
    AfterFirstPaint::Run(Window, [] {
        std::printf("shown %lld\n", MonotonicNanoseconds());
        std::fflush(stdout);
        std::_Exit(0);
    });
}

// Failure is empty when the work succeeded.
inline void ReportWhenReady(const std::string& Failure) {
    if (std::getenv("PENNAROW_REPORT_READY") == nullptr)
        return;
    if (Failure.empty())
        std::printf("ready %lld\n", MonotonicNanoseconds());
    else
        std::printf("not ready: %s\n", Failure.c_str());
    std::fflush(stdout);
    std::_Exit(Failure.empty() ? 0 : 1);
}
